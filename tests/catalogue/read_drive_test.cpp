#include "catalogue/read_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/failure_handler.h"
#include "platform/disk/host_tree.h"
#include "platform/disk/refusing_volume.h"
#include "records/entry_texts.h"
#include "support/dos_stamp.h"
#include "support/file_watch.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

using testing::RunIn;

constexpr char kFloppyBytes[] = "1457664";  // 2847 clusters of 512 bytes

// The rows 1 to count as "name|size|date|time|attributes" lines.
std::string Rows(const Catalogue& catalogue) {
  std::string text;
  for (int i = 1; i <= catalogue.count; ++i) {
    const FileEntry& r = catalogue.row(i);
    text += r.name + "|" + SizeColumn(r) + "|" + DateColumn(r) + "|" + TimeColumn(r) + "|" +
            AttributeLetters(r.attributes) + "\n";
  }
  return text;
}

// Drive A is disk.img (or, for the host-directory tests, the directory tree/) in the test's
// own scratch directory, made with the real tools at a fixed time.
class ReadDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    settings.driveLetter = "A";
    settings.volumePrompt = false;
    failures.Arm();
  }

  // Runs `script` in the scratch directory with the clock at the last day of 1993, so that
  // every file and directory made there carries 12-31-1993 12:00:00am.
  void Make(const std::string& script) {
    RunIn(root, "cat > make.sh <<'SCRIPT'\nset -e\nexport LC_ALL=C\n" + script +
                    "\nSCRIPT\n'" QM_SOURCE_DIR
                    "/demo/fixed-clock' '1993-12-31 00:00:00' sh make.sh");
  }
  // A 1.44 MB floppy image; `mkfs` holds further mkfs.fat options (-n LABEL).
  void MakeFloppy(const std::string& mkfs, const std::string& script = "true") {
    Make("mkfs.fat -C disk.img " + mkfs + " 1440 >/dev/null\n" + script);
  }

  void Read() { ReadDrive(console, catalogue, settings, {dos, files, failures, machine.Today()}); }

  ScriptedMachine machine;
  Console console{machine};
  Settings settings;
  Catalogue catalogue;
  FailureHandler failures{console, settings.driveLetter};
  std::string root = testing::TestDirectory();
  std::string image = root + "/disk.img";
  Drives drives{{"QM4_A=" + image, "QM4_H=" + root + "/tree"}};
  Dos dos{drives};
  DosFiles files{drives};
};

TEST_F(ReadDriveTest, ReadDrive_RootOfFilesOnlyCountsTheLabel) {
  MakeFloppy("-n FILES",
             "head -c 1234 /dev/zero > a && head -c 0 /dev/zero > b\n"
             "mcopy -m -i disk.img a ::/LETTER.DOC && mcopy -m -i disk.img b ::/EMPTY.DAT");
  Read();
  EXPECT_EQ(Rows(catalogue),
            "EMPTY.DAT   |      0|12-31-1993|12:00:00am|_____A\n"
            "FILES       |  <VOL>|          |12:00:00am|___V__\n"
            "LETTER.DOC  |   1234|12-31-1993|12:00:00am|_____A\n");
  EXPECT_EQ(catalogue.count, 3);
  EXPECT_EQ(catalogue.disk.filesRead, 3);
  EXPECT_EQ(catalogue.disk.volume, "FILES");
  EXPECT_EQ(catalogue.disk.readDate, (CalendarDate{2026, 12, 20}));
  EXPECT_EQ(std::to_string(catalogue.disk.totalBytes), kFloppyBytes);
  EXPECT_EQ(catalogue.disk.freeBytes, catalogue.disk.totalBytes - 3 * 512);  // 1234 in 3
  EXPECT_EQ(machine.Text(12, 33, 15), "  - Sorting -  ");
  EXPECT_TRUE(catalogue.row(4).name.empty());
}

// The collection covers the root and two levels, in collection order before the sort:
// the root, AB, ONE, DOCS and EMPTY, then ONE\TWO; THREE is catalogued but not listed.
TEST_F(ReadDriveTest, ReadDrive_TwoLevelsSortedByName) {
  MakeFloppy("-n QUILLTEST",
             "for n in 1 22 333 4444 55 666 7; do head -c $n /dev/zero > f$n; done\n"
             "m() { mcopy -m -i disk.img \"$@\"; }\n"
             "m f1 ::/README.TXT && m f4444 ::/AB.TXT\n"
             "mmd -i disk.img ::/AB ::/ONE ::/DOCS ::/EMPTY ::/ONE/TWO ::/ONE/TWO/THREE\n"
             "m f55 ::/ONE/A.TXT && m f333 ::/ONE/TWO/README.TXT && m f666 ::/ONE/TWO/B.BIN\n"
             "m f7 ::/ONE/TWO/THREE/C.TXT && m f22 ::/DOCS/README.TXT");
  Read();
  const std::string file = "12-31-1993|12:00:00am|_____A\n";
  const std::string directory = "  <DIR>|          |12:00:00am|____D_\n";
  EXPECT_EQ(Rows(catalogue), "A.TXT       |     55|" + file +      //
                                 "AB          |" + directory +     // before AB.TXT
                                 "AB.TXT      |   4444|" + file +  //
                                 "B.BIN       |    666|" + file +  // second level
                                 "DOCS        |" + directory +     //
                                 "EMPTY       |" + directory +     // "." and ".." only
                                 "ONE         |" + directory +     //
                                 "QUILLTES.T  |  <VOL>|          |12:00:00am|___V__\n"
                                 "README.TXT  |      1|" +
                                 file +                            // the root's,
                                 "README.TXT  |     22|" + file +  // DOCS',
                                 "README.TXT  |    333|" + file +  // ONE\TWO's
                                 "THREE       |" + directory +     // but not C.TXT
                                 "TWO         |" + directory);
  EXPECT_EQ(catalogue.count, 13);
  EXPECT_EQ(catalogue.disk.filesRead, 13);
  EXPECT_EQ(catalogue.disk.volume, "QUILLTEST");
}

TEST_F(ReadDriveTest, ReadDrive_AnEmptyUnlabelledDisk) {
  MakeFloppy("");
  catalogue.disk.volume = "OLD DISK";
  Read();
  EXPECT_EQ(catalogue.count, 0);
  EXPECT_EQ(catalogue.disk.filesRead, 0);
  EXPECT_EQ(std::to_string(catalogue.disk.totalBytes), kFloppyBytes);
  EXPECT_EQ(catalogue.disk.freeBytes, catalogue.disk.totalBytes);
  EXPECT_EQ(catalogue.disk.volume, "");
  EXPECT_TRUE(catalogue.row(1).name.empty());
}

TEST_F(ReadDriveTest, ReadDrive_AnElevenCharacterLabelLosesItsDot) {
  MakeFloppy("-n LABELNAME12");
  Read();
  EXPECT_EQ(Rows(catalogue), "LABELNAM.E12|  <VOL>|          |12:00:00am|___V__\n");
  EXPECT_EQ(catalogue.disk.volume, "LABELNAME12");
}

// A floppy drive is slow: one read opens the disk once, read-only, and so reads each sector
// at most once; the next read opens it again and sees the disk put in meanwhile.
TEST_F(ReadDriveTest, ReadDrive_OpensTheDiskOnceReadOnly) {
  MakeFloppy("-n FIRST",
             "printf abc > f && mmd -i disk.img ::/ONE ::/ONE/TWO ::/DOCS\n"
             "mcopy -m -i disk.img f ::/A.TXT && mcopy -m -i disk.img f ::/ONE/TWO/B.TXT");
  {
    const testing::FileWatch watch(image);
    Read();
    const testing::FileWatch::Seen seen = watch.Events();
    EXPECT_EQ(seen.opens, 1);
    EXPECT_FALSE(seen.written);
  }
  EXPECT_EQ(catalogue.disk.volume, "FIRST");
  EXPECT_EQ(catalogue.count, 6);  // the label, A.TXT, ONE, DOCS, TWO and B.TXT

  RunIn(root, "rm disk.img");
  MakeFloppy("-n SECOND");
  Read();
  EXPECT_EQ(catalogue.disk.volume, "SECOND");
  EXPECT_EQ(catalogue.count, 1);  // the label alone
}

TEST_F(ReadDriveTest, ReadDrive_AsksForTheVolumeName) {
  struct Case {
    const char* name;
    const char* label;  // mkfs.fat options
    const char* typed;
    std::string volume;
  };
  const Case cases[] = {
      {"a label kept with Enter", "-n MYDISK", "\r", "MYDISK"},
      {"no label, Enter on the empty field", "", "\r", std::string(12, '\xFF')},
      {"a typed name in upper case", "", "Backup 2\r", "BACKUP 2"},
      {"a label replaced", "-n MYDISK",
       "\x1b"
       "games\r",
       "GAMES"},
  };
  settings.volumePrompt = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunIn(root, "rm -f disk.img");
    MakeFloppy(c.label);
    machine = ScriptedMachine();
    machine.Keys(c.typed);
    Read();
    EXPECT_EQ(catalogue.disk.volume, c.volume);
    EXPECT_TRUE(machine.scriptDone());
  }

  // The prompt opens with the label found on the disk.
  machine = ScriptedMachine();
  EXPECT_THROW(Read(), ScriptExhausted);
  testing::ExpectGolden("catalogue/read_drive_volume_prompt.txt", machine.ScreenText());
}

// The rows dropped are those collected last: the rest of BIG and all of LATER, or the
// root's own entries after its 254th.
TEST_F(ReadDriveTest, ReadDrive_StopsAt254Entries) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::pair<int, const char*>> rows;  // row number and name
  };
  const Case cases[] = {
      {"200 files, BIG and LATER in the root: BIG's first 52 files fill it",
       "mkfs.fat -C disk.img 1440 >/dev/null\n"
       "mkdir r b && for i in $(seq -w 1 200); do : > r/R$i; done\n"
       "for i in $(seq -w 1 100); do : > b/B$i; done\n"
       "mcopy -m -i disk.img r/* ::/ && mmd -i disk.img ::/BIG ::/LATER\n"
       "mcopy -m -i disk.img b/* ::/BIG/ && mcopy -m -i disk.img b/B001 ::/LATER/X",
       {{1, "B001        "},
        {52, "B052        "},
        {53, "BIG         "},
        {54, "LATER       "},
        {55, "R001        "},
        {254, "R200        "}}},
      {"a root of 300 files keeps its first 254",
       "mkfs.fat -C disk.img -F 16 -r 512 16384 >/dev/null\n"
       "mkdir r && for i in $(seq -w 1 300); do : > r/F$i; done\n"
       "mcopy -m -i disk.img r/* ::/",
       {{1, "F001        "}, {254, "F254        "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunIn(root, "rm -rf disk.img r b");
    Make(c.script);
    Read();
    EXPECT_EQ(catalogue.count, 254);
    EXPECT_EQ(catalogue.disk.filesRead, 254);
    for (const auto& [number, name] : c.rows) EXPECT_EQ(catalogue.row(number).name, name);
    EXPECT_TRUE(catalogue.entries[254].name.empty());
  }
}

// A host directory as drive H, with "." and ".." in every sub-directory and a probe file
// that exists.
TEST_F(ReadDriveTest, ReadDrive_AHostDirectory) {
  Make(
      "mkdir -p tree/Docs/Old/Older tree/Empty && head -c 1234 /dev/zero > tree/Readme.txt\n"
      "printf 12 > tree/Docs/Readme.txt && printf 1 > tree/Docs/Old/Note.txt\n"
      "printf x > tree/Docs/Old/Older/Deep.txt && printf zz > tree/zz.zz\n"
      "find tree -exec touch -d '1993-12-31 00:00:00' {} +");
  settings.driveLetter = "H";
  Read();
  const std::string file = "12-31-1993|12:00:00am|_____A\n";
  const std::string directory = "  <DIR>|          |12:00:00am|____D_\n";
  EXPECT_EQ(Rows(catalogue), "DOCS        |" + directory +      //
                                 "EMPTY       |" + directory +  //
                                 "NOTE.TXT    |      1|" + file + "OLD         |" + directory +
                                 "OLDER       |" + directory +  // but not DEEP.TXT
                                 "README.TXT  |   1234|" + file + "README.TXT  |      2|" + file +
                                 "ZZ.ZZ       |      2|" + file);
  EXPECT_GT(catalogue.disk.totalBytes, 0);
  EXPECT_EQ(catalogue.disk.volume, "");
}

// A link out of the mapped directory is catalogued as the link, a file, and /etc's entries
// never join the catalogue; a link back up to the root is not read round again.
TEST_F(ReadDriveTest, ReadDrive_LinksOutOfTheDriveOrBackUpAreNotFollowed) {
  Make(
      "mkdir -p tree/Docs && printf 1 > tree/Docs/Note.txt && ln -s /etc tree/Etc\n"
      "ln -s .. tree/Docs/Up\n"
      "find tree -exec touch -h -d '1993-12-31 00:00:00' {} +");
  settings.driveLetter = "H";
  Read();
  EXPECT_EQ(Rows(catalogue),
            "DOCS        |  <DIR>|          |12:00:00am|____D_\n"
            "ETC         |      4|12-31-1993|12:00:00am|_____A\n"
            "NOTE.TXT    |      1|12-31-1993|12:00:00am|_____A\n"
            "UP          |      2|12-31-1993|12:00:00am|_____A\n");
  EXPECT_TRUE(catalogue.complete);
}

// Only the catalogue's 254 rows bound a read: not the number of directories listed nor the
// entries of one directory.
TEST_F(ReadDriveTest, ReadDrive_NoLimitOnDirectoriesOrEntriesPerDirectory) {
  struct Case {
    const char* name;
    const char* script;
    int count;
    std::vector<std::pair<int, const char*>> rows;  // row number and name
  };
  const Case cases[] = {
      {"40 directories, each with a file",
       "for i in $(seq -w 1 40); do mkdir -p tree/D$i && : > tree/D$i/F$i; done",
       80,
       {{1, "D01         "}, {40, "D40         "}, {41, "F01         "}, {80, "F40         "}}},
      {"a directory of 230 files",
       "mkdir -p tree/BIG && for i in $(seq -w 1 230); do : > tree/BIG/F$i; done",
       231,
       {{1, "BIG         "}, {2, "F001        "}, {231, "F230        "}}},
  };
  settings.driveLetter = "H";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunIn(root, "rm -rf tree");
    Make(std::string(c.script) + "\nfind tree -exec touch -d '1993-12-31 00:00:00' {} +");
    Read();
    EXPECT_EQ(catalogue.count, c.count);
    EXPECT_EQ(catalogue.disk.filesRead, c.count);
    for (const auto& [number, name] : c.rows) EXPECT_EQ(catalogue.row(number).name, name);
  }
}

void FillAsARead(Catalogue& catalogue) {
  catalogue.row(1) = {"OLD.TXT     ",
                      testing::DosDate(1992, 1, 5),
                      testing::DosTime(13, 5, 8),
                      1234,
                      {kDosArchive},
                      "kept?",
                      ""};
  catalogue.count = 1;
  catalogue.disk = {"OLD", CalendarDate{1992, 1, 5},     1457664, 1000,
                    1,     {"first", "", "", "", "last"}};
}

// A drive mapped to an image that is not there is not ready: Continue asks again, Abort
// abandons the read with the catalogue empty but for the disk comments.
TEST_F(ReadDriveTest, ReadDrive_AbortAtTheDiskPrompt) {
  FillAsARead(catalogue);
  machine.Keys("ca");
  EXPECT_THROW(Read(), CommandAbandoned);
  EXPECT_EQ(machine.tones().size(), 6u);  // the prompt came twice
  EXPECT_NE(machine.RowText(13).find("Disk not found in drive A! -- [C]ontinue [A]bort"),
            std::string::npos);
  for (const FileEntry& row : catalogue.entries) EXPECT_EQ(row, FileEntry{});
  EXPECT_EQ(catalogue.count, 0);
  const DiskInfo& disk = catalogue.disk;
  EXPECT_EQ(disk.volume, "");
  EXPECT_EQ(disk.readDate, std::nullopt);
  EXPECT_EQ(disk.totalBytes, 0);
  EXPECT_EQ(disk.freeBytes, 0);
  EXPECT_EQ(disk.filesRead, 0);
  EXPECT_EQ(disk.diskComments, (std::array<std::string, 5>{"first", "", "", "", "last"}));
  EXPECT_TRUE(failures.armed());
}

// Row 12 as it was when the first tone began: the moment the disk prompt comes.
struct RowAtFirstTone : ScriptedMachine {
  void Tone(int frequency, int ticks) override {
    if (tones().empty()) row12 = RowText(12);
    ScriptedMachine::Tone(frequency, ticks);
  }
  std::string row12;
};

TEST_F(ReadDriveTest, ReadDrive_SaysItIsReadingBeforeTheProbe) {
  RowAtFirstTone watched;
  Console watchedConsole{watched};
  FailureHandler watchedFailures{watchedConsole, settings.driveLetter};
  watchedFailures.Arm();
  watched.Keys("a");
  EXPECT_THROW(ReadDrive(watchedConsole, catalogue, settings,
                         {dos, files, watchedFailures, watched.Today()}),
               CommandAbandoned);
  EXPECT_EQ(watched.row12, std::string(32, ' ') + "  - Reading -  " + std::string(33, ' '));
}

// A directory that cannot be read counts as empty, as it always has; now the user is told
// once, after the read, and the read goes on after a key. DOCS' entries are missing, ONE\TWO's
// too where TWO is damaged, and everything else is catalogued.
TEST_F(ReadDriveTest, ReadDrive_SaysWhenTheDiskCouldNotBeReadCompletely) {
  struct Case {
    const char* name;
    std::string damage;
    int count;
  };
  const Case cases[] = {
      {"a first-level directory", testing::PointDirectoryBeyondTheDisk("disk.img", "DOCS       "),
       6},  // the label, A.TXT, DOCS, ONE, TWO and B.TXT but not D.TXT
      {"a second-level directory", testing::PointDirectoryBeyondTheDisk("disk.img", "TWO        "),
       6},  // the label, A.TXT, DOCS, D.TXT, ONE and TWO but not B.TXT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunIn(root, "rm -f disk.img");
    MakeFloppy("-n DAMAGED",
               "printf abc > f && mmd -i disk.img ::/ONE ::/ONE/TWO ::/DOCS\n"
               "mcopy -m -i disk.img f ::/A.TXT && mcopy -m -i disk.img f ::/ONE/TWO/B.TXT\n"
               "mcopy -m -i disk.img f ::/DOCS/D.TXT\n" +
                   c.damage);
    machine = ScriptedMachine();
    machine.Keys("x");
    Read();
    EXPECT_TRUE(machine.scriptDone());
    EXPECT_FALSE(catalogue.complete);
    EXPECT_EQ(catalogue.count, c.count);
    EXPECT_EQ(catalogue.disk.filesRead, c.count);
    EXPECT_EQ(catalogue.disk.volume, "DAMAGED");
    EXPECT_EQ(machine.tones().size(), 3u);
    EXPECT_EQ(machine.Text(12, 33, 15), "  - Sorting -  ");
  }
  // The message waits for its key.
  machine = ScriptedMachine();
  EXPECT_THROW(Read(), ScriptExhausted);
  testing::ExpectGolden("catalogue/read_drive_not_read_completely.txt", machine.ScreenText());
  testing::ExpectGolden("catalogue/read_drive_not_read_completely.attributes",
                        machine.AttributeGrid());

  // A sound disk gives no message and waits for nothing.
  RunIn(root, "rm -f disk.img");
  MakeFloppy("-n SOUND", "mmd -i disk.img ::/DOCS");
  machine = ScriptedMachine();
  Read();
  EXPECT_TRUE(catalogue.complete);
  EXPECT_TRUE(machine.tones().empty());
}

// A sub-directory of a host directory that the host refuses to read, as it refuses one of mode
// 000 to anyone but root: its reader fails as the host's does (tests/e2e/damaged_disk.sh reads
// a directory of mode 000 as an ordinary user).
TEST_F(ReadDriveTest, ReadDrive_SaysWhenAHostDirectoryCouldNotBeRead) {
  Make("mkdir -p tree/Locked tree/Open && touch tree/Locked/In.txt tree/Open/Out.txt");
  drives.MapVolume('H', std::make_shared<testing::RefusingVolume>(root + "/tree", "LOCKED"));
  settings.driveLetter = "H";
  machine.Keys("x");
  Read();
  EXPECT_FALSE(catalogue.complete);
  EXPECT_EQ(catalogue.count, 3);  // LOCKED, OPEN and OUT.TXT
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(ReadDriveTest, ReadDrive_ADamagedDiskEndsTheProgram) {
  RunIn(root, "head -c 1474560 /dev/zero > disk.img");
  EXPECT_THROW(Read(), ProgramEnd);
  EXPECT_EQ(machine.RowText(1).substr(0, 27), "Error  72 found in line # 0");
}

}  // namespace
}  // namespace quillmark
