/*
 * Runs the whole program against a scripted machine and checks what it leaves behind: the App's
 * state, the screen, the bytes sent to the printer ports and the exit status. Keys are queued
 * first, then RunQuillmark consumes them; when a key is wanted and none is left, ScriptExhausted
 * ends the run, so a test that does not quit stops with the program still waiting. The App
 * outlives that exception, which lets a test inspect it or queue more keys and go on with
 * MainLoop. Tests with tables make a new App for each case and remove or rewrite the files an
 * earlier case may have changed.
 */
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/start_up.h"
#include "platform/machine/control_flow.h"

namespace quillmark {
namespace {

// In an input field Esc clears what stands there, so the text typed next replaces it. At the port
// choice it leaves the port as it was.
constexpr Key kEsc = Key::Char(27);

// Runs the program until the script is used up; the exit status when it ended first.
struct MainLoopTest : testing::AppFixture {
  // Only the end of the script is caught. A Failure passes through to the test, which the tests of
  // a missing command processor and of a truncated configuration depend on.
  std::optional<int> Run() {
    try {
      return RunQuillmark(app());
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }
};

// Two golden files, because the characters and their colour attributes are compared separately.
TEST_F(MainLoopTest, FirstScreenShowsTheReadMenuAndThePanel) {
  EXPECT_EQ(Run(), std::nullopt);
  testing::ExpectGolden("app/first_screen.txt", machine.ScreenText());
  testing::ExpectGolden("app/first_screen.attributes", machine.AttributeGrid());
}

TEST_F(MainLoopTest, DispatchReopensTheMenuTheUserCameFrom) {
  WriteFile(disk + "/README.TXT", "hello");
  // The editor takes 17 Enters when nothing is changed, the save included. Here five pass the
  // first fields, Esc and the new text with its Enter take the sixth, and eleven finish: 5 + 1 +
  // 11 = 17.
  const std::string tagKeys = "\r\r\r\r\r" + std::string("\x1bNew tag\r") + std::string(11, '\r');
  // What shows that the choice reached its own command and no other.
  using Reached = std::function<bool(const App&, const ScriptedMachine&)>;
  // For choices that need no disk: an empty readDate shows that the keys did not set off a read on
  // their way.
  const Reached nothingRead = [](const App& a, const ScriptedMachine&) {
    return !a.catalogue.disk.readDate;
  };
  // One refusal sounds three tones, so a count of exactly three means that the program refused
  // once and gave no other alarm.
  const Reached refusedBeforeARead = [](const App& a, const ScriptedMachine& m) {
    return !a.catalogue.disk.readDate && m.tones().size() == 3;
  };
  struct Case {
    const char* name;
    std::string keys;
    // Menus count from 0 (Read) to 6 (Quit), items from 1. The item expected is not always the one
    // chosen: Read Drive is item 1 but reopens the menu on item 2, Print Label.
    int menu, item;
    Reached reached;
  };
  // Some key strings are split after \x1b because a hex escape takes in every hex digit that
  // follows: written in one piece, the d of "disk" or the digit 7 would become part of the escape.
  const Case cases[] = {
      {"Esc", "\x1b", 0, 1, nothingRead},
      {"Read Drive", "R1", 0, 2,
       [](const App& a, const ScriptedMachine&) { return a.catalogue.disk.filesRead == 1; }},
      {"Abort at the disk prompt", "D2R1a", 0, 2, refusedBeforeARead},
      {"Print Label before a read", "R2 ", 0, 1, refusedBeforeARead},
      {"Print Label", "R1R2", 0, 1,
       [this](const App&, const ScriptedMachine&) { return !Printed(1).empty(); }},
      {"View files before a read", "R3 ", 0, 1, refusedBeforeARead},
      {"Enter File Comments on nothing", "C1", 1, 1, nothingRead},
      {"Enter File Comments", "R1C1\x1bnote\r", 1, 1,
       [](const App& a, const ScriptedMachine&) { return a.catalogue.row(1).comment == "note"; }},
      {"Enter Disk Comments", "C2\r\r\r\r\r", 1, 1, nothingRead},
      {"Enter Disk Comments, one typed",
       "C2\x1b"
       "disk\r\r\r\r\r",
       1, 1,
       [](const App& a, const ScriptedMachine&) {
         return a.catalogue.disk.diskComments[0] == "disk";
       }},
      {"a format", "F3", 2, 3,
       [](const App& a, const ScriptedMachine&) { return a.settings.labelFormat == 3; }},
      {"a size", "S5", 3, 5,
       [](const App& a, const ScriptedMachine&) { return a.settings.labelSize == 5; }},
      {"Select Printer Port", "L32", 4, 3,
       [](const App& a, const ScriptedMachine&) { return a.settings.printerPort == 2; }},
      {"Number of Copies", "L4\r", 4, 4, nothingRead},
      {"Number of Copies, 7 typed",
       "L4\x1b"
       "7\r",
       4, 4, [](const App& a, const ScriptedMachine&) { return a.copyCount == 7; }},
      {"Load Configuration File, nothing marked", "L1\r", 4, 1, nothingRead},
      {"Load Configuration File after a format", "F3L1\r", 4, 1,
       [](const App& a, const ScriptedMachine&) { return a.settings.labelFormat == 1; }},
      {"Edit Configuration File, saved as it stands", "L2" + std::string(17, '\r'), 4, 2,
       nothingRead},
      {"Edit Configuration File, a new tagline", "L2" + tagKeys, 4, 2,
       [](const App& a, const ScriptedMachine&) { return a.settings.tagline == "New tag"; }},
      {"Drive A", "D1", 5, 1,
       [](const App& a, const ScriptedMachine&) { return a.settings.driveLetter == "A"; }},
      {"Drive A after Drive B", "D2D1", 5, 1,
       [](const App& a, const ScriptedMachine&) { return a.settings.driveLetter == "A"; }},
      {"Drive B", "D2", 5, 1,
       [](const App& a, const ScriptedMachine&) { return a.settings.driveLetter == "B"; }},
      {"Shell to DOS, exit", "Q2exit\r", 6, 1,
       [](const App&, const ScriptedMachine& m) { return m.commandsRun().empty(); }},
      {"Shell to DOS, a command", "Q2ver\rx", 6, 1,
       [](const App&, const ScriptedMachine& m) {
         return m.commandsRun() == std::vector<std::string>{"ver"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases that print look for bytes in this file, and those that edit save a changed
    // configuration. Without the removal and the rewrite below, a later case could pass or fail on
    // what an earlier one left.
    std::filesystem::remove(root + "/LPT1.PRN");
    WriteFile(home + "/QUILMARK.CFG", testing::ConfigFile("A"));
    // A machine for each case, so that tones() and commandsRun() hold only what this case caused.
    ScriptedMachine own;
    own.SetEnvironment(environment);
    App run(own, library);
    own.Keys(c.keys);
    try {
      RunQuillmark(run);
      ADD_FAILURE() << "the program ended";
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(run.reopenMenu, c.menu);
    EXPECT_EQ(run.reopenItem, c.item);
    // Needed beside the two numbers above, which different commands can share: Drive A and Drive B
    // both reopen menu 5 on item 1.
    EXPECT_TRUE(c.reached(run, own));
  }
}

TEST_F(MainLoopTest, CommandsChangeWhatTheyName) {
  // Read as F3, S5, L3 with 2 for the port, then D2: a letter opens a menu and a digit picks the
  // item.
  machine.Keys("F3S5L32D2");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(app().settings.labelFormat, 3);
  EXPECT_EQ(app().settings.labelSize, 5);
  EXPECT_EQ(app().settings.printerPort, 2);
  EXPECT_EQ(app().settings.driveLetter, "B");
  // Choosing drive B changes the configuration only if there is a DRIVEB.CFG, and this test writes
  // none.
  EXPECT_EQ(app().configName, "QUILMARK.CFG");
  EXPECT_EQ(machine.Text(13, 1, 16), "  │    Drive: B ");
}

TEST_F(MainLoopTest, DriveBLoadsItsOwnConfigurationWhenThereIsOne) {
  // The file names drive A on purpose: had it said B, its value could not be told from the choice
  // of D2 itself.
  WriteFile(home + "/DRIVEB.CFG", testing::ConfigFile("A"));
  machine.Keys("D2");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(app().settings.driveLetter, "A");  // the file's value wins
  EXPECT_EQ(app().configName, "DRIVEB.CFG");
  EXPECT_EQ(app().menuText[0][1], "Read Drive A");
}

TEST_F(MainLoopTest, NumberOfCopies) {
  struct Case {
    std::string typed;
    int copies;
  };
  // An empty entry, zero and a negative number each come out as one copy.
  for (const Case& c : {Case{"12", 12}, Case{"", 1}, Case{"0", 1}, Case{"-3", 1}}) {
    SCOPED_TRACE(c.typed);
    machine.SetEnvironment(environment);
    App run(machine, library);
    // Starts from 5, so that a result of 1 must come from the entry and not from a count left
    // alone.
    run.copyCount = 5;
    machine.Keys("L4").Press(kEsc).Keys(c.typed + "\r");
    EXPECT_THROW(RunQuillmark(run), ScriptExhausted);
    EXPECT_EQ(run.copyCount, c.copies);
    // The blank at the end matters: without it "# Copies: 1" would also match a panel showing 12.
    const std::string shown = "# Copies: " + std::to_string(c.copies) + " ";
    EXPECT_EQ(machine.Text(15, 5, static_cast<int>(shown.size())), shown);
  }
}

TEST_F(MainLoopTest, PortChoiceSendsTheClosingCodesToTheOldPort) {
  const std::string closing = "\x12\x1bT\x1b@";  // condensed off, subscript off, reset
  struct Case {
    const char* name;
    std::function<void(ScriptedMachine&)> answer;
    int port;
  };
  const Case cases[] = {
      {"key 2", [](ScriptedMachine& m) { m.Keys("2"); }, 2},
      {"click on 2", [](ScriptedMachine& m) { m.Click(6, 62); }, 2},
      {"Esc", [](ScriptedMachine& m) { m.Press(kEsc); }, 1},
      {"key 7", [](ScriptedMachine& m) { m.Keys("7"); }, 1},
  };
  // The codes are expected even after Esc and the key 7, which keep port 1: opening the choice is
  // enough to send them, whatever the answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root + "/LPT1.PRN");
    machine.SetEnvironment(environment);
    App run(machine, library);
    machine.Keys("L3");
    c.answer(machine);
    EXPECT_THROW(RunQuillmark(run), ScriptExhausted);
    EXPECT_EQ(run.settings.printerPort, c.port);
    EXPECT_EQ(Printed(1), closing);
  }
}

TEST_F(MainLoopTest, PortChoiceOpensTheChannelOnTheNewPort) {
  machine.Keys("L32Q1");
  EXPECT_EQ(RunQuillmark(app()), 0);
  const std::string closing = "\x12\x1bT\x1b@";
  EXPECT_EQ(Printed(1), closing);  // sent when the port was left
  EXPECT_EQ(Printed(2), closing);  // sent at the end, on the port now in use
}

TEST_F(MainLoopTest, StartUpOnAPortOtherThanOneOrTwoPrintsOnLptOne) {
  // Port 1 must replace each of these in the settings too, not only for the channel. Quitting at
  // once sends the closing codes, which show where the channel was opened.
  for (int port : {0, 3, 9}) {
    SCOPED_TRACE(port);
    std::filesystem::remove(root + "/LPT1.PRN");
    WriteFile(home + "/QUILMARK.CFG", testing::ConfigFile("A", port));
    machine.SetEnvironment(environment);
    App run(machine, library);
    machine.Keys("Q1");
    EXPECT_EQ(RunQuillmark(run), 0);
    EXPECT_EQ(run.settings.printerPort, 1);
    EXPECT_EQ(Printed(1), "\x12\x1bT\x1b@");  // the closing codes went to LPT1
  }
}

TEST_F(MainLoopTest, NothingPrintedIsHeldBackWhileTheMenuWaits) {
  WriteFile(disk + "/README.TXT", "hello");
  machine.Keys("R1R2");
  EXPECT_EQ(Run(), std::nullopt);
  // Taken while the App is alive and its channel has not been closed by quitting, so these bytes
  // reached the port without the help of a close.
  const std::string waiting = Printed(1);
  ASSERT_FALSE(waiting.empty());
  machine.Keys("Q1");
  try {
    // Goes on with the same App, without a second start-up. Called directly, MainLoop reports
    // quitting by throwing ProgramEnd; RunQuillmark returns the status instead.
    MainLoop(app());
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
  }
  // Had part of the label been held back, it would show up here between the earlier bytes and the
  // closing codes.
  EXPECT_EQ(Printed(1), waiting + "\x12\x1bT\x1b@");  // only the closing codes came after
}

TEST_F(MainLoopTest, QuitSaysGoodbyeAndEndsWithStatusZero) {
  WriteFile(home + "/DRIVEB.CFG", testing::ConfigFile("B", 2));
  const std::string offLine = root + "/switched-off/LPT.PRN";  // a printer that is not ready
  struct Case {
    const char* name;
    int offLinePort;  // 0: both ready
    std::string keys;
    std::string lpt1;
  };
  const Case cases[] = {
      {"printer ready: the closing codes", 0, "Q1", "\x12\x1bT\x1b@"},
      {"printer switched off: nothing sent", 1, "Q1", ""},
      // The channel stays on LPT1 when DRIVEB.CFG names port 2; the readiness asked is port 2's.
      {"the configuration's port is off-line", 2, "D2Q1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root + "/LPT1.PRN");
    // A copy, so that the switched-off printer of one case does not stay in the environment of the
    // next.
    std::vector<std::string> env = environment;
    if (c.offLinePort != 0) {
      // The entries for the ports follow at 4 and 5: for offLinePort 2 this replaces env[5] with
      // QM4_LPT2 and leaves LPT1 ready.
      env[3 + c.offLinePort] = "QM4_LPT" + std::to_string(c.offLinePort) + "=" + offLine;
    }
    machine.SetEnvironment(env);
    App run(machine, library);
    machine.Keys(c.keys);
    EXPECT_EQ(RunQuillmark(run), 0);
    // The 27 characters stand centred in an 80-column row, with 26 columns before them.
    EXPECT_EQ(machine.RowText(12).substr(26, 27), "Thanks for using Quillmark!");
    EXPECT_EQ(machine.Video().cursorRow, 22);
    EXPECT_EQ(machine.Video().cursorColumn, 1);
    EXPECT_NE(machine.Video().cursorShape, CursorShape::Hidden);
    EXPECT_EQ(Printed(1), c.lpt1);
  }
}

TEST_F(MainLoopTest, ShellRunsTheCommandAndShowsTheOkBox) {
  // The blanks around the command are dropped before it runs. The x answers the OK box, after
  // which the menu waits and the script ends.
  machine.Keys("Q2  echo hello  \r").Keys("x");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(machine.commandsRun(), std::vector<std::string>{"echo hello"});
  EXPECT_EQ(app().reopenMenu, 6);
  EXPECT_EQ(app().reopenItem, 1);
}

// A command processor that is not there is a file not found: once a disk has been read the
// step is skipped and the OK box follows, as after any command; before, the program ends
// with the short report.
TEST_F(MainLoopTest, ShellWithoutACommandProcessorSkipsToTheOkBoxOnceADiskIsRead) {
  WriteFile(disk + "/README.TXT", "hello");
  machine.FailCommandProcessor(DosError::FileNotFound);
  std::string okBox, firstRow;
  // The step runs when the script gets to it, with the OK box still up; the x queued below then
  // closes the box, so the screen must be saved here.
  machine.Keys("R1Q2ver\r").Then([&] {
    okBox = machine.Text(23, 75, 6);
    firstRow = machine.RowText(1);
  });
  machine.Keys("x");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(machine.commandsRun(), std::vector<std::string>{"ver"});
  // Text counts columns, not bytes: the six columns asked for come back as ten bytes, since each
  // double line of the frame takes three in UTF-8.
  EXPECT_EQ(okBox, "\xE2\x95\x91 OK \xE2\x95\x91");
  EXPECT_EQ(firstRow.substr(0, 33), "Enter Exit to return to Quillmark");
  EXPECT_EQ(app().reopenMenu, 6);
  EXPECT_EQ(app().reopenItem, 1);
  EXPECT_EQ(app().catalogue.count, 1);
}

TEST_F(MainLoopTest, ShellWithoutACommandProcessorBeforeAReadEndsWithTheShortReport) {
  machine.FailCommandProcessor(DosError::FileNotFound);
  machine.Keys("Q2ver\r");
  try {
    // Reaching the next line means the program ended or used up its script; the Failure is
    // expected to pass through both RunQuillmark and Run.
    Run();
    ADD_FAILURE() << "the program went on";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::FileNotFound);
  }
}

// The command line holds the 127 characters a command processor takes, the row showing its
// end; a character more is refused with the tone, and the command runs as typed.
TEST_F(MainLoopTest, ShellCommandHolds127CharactersAndRunsThemAsTyped) {
  // 5 + 110 + 12 characters. The last one, the 5, is what the test replaces later.
  const std::string typed = "echo " + std::string(110, 'x') + " | head -c 5";  // 127
  ASSERT_EQ(typed.size(), 127u);
  std::string full;
  machine.Keys("Q2" + typed);
  // Tones are cleared just before the Z, so that the count below belongs to that key alone.
  machine.Then([&] { machine.ClearTones(); }).Keys("Z").Then([&] { full = machine.ScreenText(); });
  // Backspace takes away the 5 and 9 fills its place. Had the Z been accepted, Backspace would
  // have removed it instead and the command would end in 59.
  machine.Keys("\b9\r").Keys("x");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(machine.commandsRun(), std::vector<std::string>{typed.substr(0, 126) + "9"});
  EXPECT_EQ(machine.tones().size(), 3u);  // the refused Z only
  testing::ExpectGolden("app/shell_command_full.txt", full);
}

TEST_F(MainLoopTest, ShellExitInAnyCaseRunsNothing) {
  machine.Keys("Q2eXiT\r");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_TRUE(machine.commandsRun().empty());
}

TEST_F(MainLoopTest, MissingConfigurationEndsWithStatusOne) {
  std::filesystem::remove(home + "/QUILMARK.CFG");
  // Answers the message about the missing file, which ends the program with a status and not with
  // a Failure.
  machine.Keys(" ");
  EXPECT_EQ(Run(), 1);
  std::string screen = machine.ScreenText();
  // ScreenText breaks the text at each row, so the breaks are taken out to find a message that may
  // run over the end of a row.
  std::erase(screen, '\n');
  EXPECT_NE(screen.find("QUILMARK.CFG does not exist! Refer to documentation."), std::string::npos);
}

TEST_F(MainLoopTest, ReadOnAnEmptyDriveAbortedKeepsTheReadMenu) {
  machine.Keys("D2R1a");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(app().reopenMenu, 0);
  EXPECT_EQ(app().reopenItem, 2);
  EXPECT_EQ(app().catalogue.disk.totalBytes, 0);
  EXPECT_FALSE(app().catalogue.disk.readDate);
}

TEST_F(MainLoopTest, AnAbortedReadLeavesNoFiguresOfTheDiskReadBefore) {
  WriteFile(disk + "/README.TXT", "hello");
  // Reads the disk in drive A, then changes to the empty drive B, tries to read and aborts at the
  // prompt.
  machine.Keys("R1D2R1a");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(app().catalogue.count, 0);
  EXPECT_EQ(app().catalogue.disk.filesRead, 0);
  // The panel drawn after the abort.
  EXPECT_EQ(machine.Text(13, 43, 26), " # Files: 0        Free: 0");
  EXPECT_EQ(machine.Text(14, 5, 20), "  Volume:           ");
  EXPECT_EQ(machine.Text(14, 43, 26), "Selected: 0       Total: 0");
  // And the print job sees no disk.
  machine.Keys("R2");
  // Goes on with the state the aborted read left. The earlier disk must not count as read, or its
  // label would be printed.
  EXPECT_THROW(MainLoop(app()), ScriptExhausted);
  EXPECT_NE(machine.RowText(13).find("You must READ a disk before printing!"), std::string::npos);
  EXPECT_TRUE(Printed(1).empty());
}

TEST_F(MainLoopTest, ReadOnAnEmptyDriveContinuedOnceTheDiskIsIn) {
  // The directory drive B stands for. It is made only when the script reaches the disk prompt, so
  // the first try fails and c, for continue, finds the file.
  const std::string later = root + "/none";
  machine.Keys("D2R1").Then([&] {
    std::filesystem::create_directories(later);
    WriteFile(later + "/A.TXT", "abc");
  });
  machine.Keys("c");
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(app().catalogue.count, 1);
  // Names are kept padded with blanks to 12 characters, the length of a full 8.3 name with its
  // dot.
  EXPECT_EQ(app().catalogue.row(1).name, "A.TXT       ");
}

TEST_F(MainLoopTest, DamagedDiskGivesTheFatalReport) {
  // As long as a 1.44 MB floppy, 2880 sectors of 512 bytes, but all zeros, so there is no usable
  // boot sector.
  WriteFile(root + "/bad.img", std::string(1474560, '\0'));
  environment[2] = "QM4_A=" + root + "/bad.img";
  machine.Keys("R1");
  // This error is reported on the screen and returned as a status, unlike the Failures that leave
  // the program in other tests.
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(machine.RowText(1).substr(0, 28), "Error  72 found in line # 0 ");
}

TEST_F(MainLoopTest, ConfigTailRunsTheEditorAloneAndEnds) {
  // Blanks before the word are skipped and its case does not matter.
  machine.SetCommandTail("  config");
  machine.Keys(std::string(17, '\r'));  // every field as it stands, then the save
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(machine.ScreenText().find("R)ead"), std::string::npos);  // no main screen
  EXPECT_FALSE(app().printerChannel.IsOpen());
  // Fields passed with Enter must be written back exactly as they were read, so the saved file
  // equals the one the run started from.
  EXPECT_EQ(ReadFile(home + "/QUILMARK.CFG"), testing::ConfigFile("A"));
}

TEST_F(MainLoopTest, TailNamesTheConfiguration) {
  struct Case {
    const char* tail;
    const char* file;  // the configuration loaded
  };
  // The name is put in capitals and gets the extension CFG in place of its own: myprn.txt loads
  // MYPRN.CFG.
  const Case cases[] = {
      {"myprn.txt", "MYPRN.CFG"},
      {"config.cfg", "CONFIG.CFG"},  // only the bare word runs the editor
      {"myprn ", "MYPRN .CFG"},      // a trailing blank stays part of the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Drive B and port 2 differ from the drive A of the usual configuration, so the checks below
    // show which file was loaded.
    WriteFile(home + "/" + c.file, testing::ConfigFile("B", 2));
    machine.SetEnvironment(environment);
    machine.SetCommandTail(c.tail);
    App run(machine, library);
    EXPECT_THROW(RunQuillmark(run), ScriptExhausted);
    EXPECT_EQ(run.configName, c.file);
    EXPECT_EQ(run.settings.printerPort, 2);
    EXPECT_EQ(run.menuText[0][1], "Read Drive B");
    std::filesystem::remove(home + "/" + c.file);
  }
}

TEST_F(MainLoopTest, FailureBeforeAnyReadPassesOutOfTheProgram) {
  // Three lines only, so the loader runs out of input. A file that is there but too short throws,
  // while a missing one ends with status 1.
  WriteFile(home + "/QUILMARK.CFG", "4.8\r\nN\r\nA\r\n");
  try {
    Run();
    FAIL() << "a truncated configuration was accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::InputPastEnd);
  }
}

}  // namespace
}  // namespace quillmark
