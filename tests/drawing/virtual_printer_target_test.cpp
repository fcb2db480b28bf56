/*
 * Feeds raw printer bytes to virtual printers and checks the finished PDF or PNG with pdfinfo,
 * pdftotext and cairo. Some tests go through PrinterPorts, which picks the target out of a QM4_LPT
 * setting, and a PrinterChannel; others call MakeVirtualPrinter and talk to the target directly.
 * The document appears only when a job ends, by EndJob or Close, so the reading tools run after
 * that. Behind the colon a setting names a file, where a PDF gathers the jobs, or a command after
 * a |, which gets each job alone. VirtualPrinterProblem puts into words why a setting is refused.
 */
#include "platform/printer/virtual_printer_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing_test_tools.h"
#include "platform/machine/failure.h"
#include "platform/printer/printer_calibration.h"
#include "platform/printer/printer_ports.h"
#include "platform/printer/sheet_template.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::CommandOutput;

// One call is one job, since Close ends it. Target counts ports from 1, so this is the printer of
// QM4_LPT1, the one BiosStatus is asked for as 0.
void PrintJob(PrinterPorts& ports, const std::string& bytes) {
  PrinterChannel channel;
  channel.Open(ports.Target(1));
  channel.Write(bytes);
  channel.Close();
}

TEST(VirtualPrinterTarget, EachJobEndsWithTheFileWrittenAnew) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_jobs");
  PrinterPorts ports({"QM4_LPT1=pdf:labels.pdf", testing::RenderToolSetting()}, dir);
  const std::string pdf = dir + "/labels.pdf";
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);

  PrinterChannel channel;
  channel.Open(ports.Target(1));
  // The literal is cut after each \x1b because E and F are hex digits: in one piece, \x1bEF would
  // be read as a single overlong character code.
  channel.Write(
      "\x1b"
      "EFIRST.JOB\x1b"
      "F\r\n");
  channel.Flush();
  EXPECT_FALSE(std::filesystem::exists(pdf));  // drawn only when the job ends
  channel.Close();
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' -").find("FIRST.JOB"), std::string::npos);

  PrintJob(ports, "SECOND.JOB\r\n");
  const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
  // A FIRST.JOB that went missing gives npos, the greatest value, and fails this just as a wrong
  // order would.
  EXPECT_LT(text.find("FIRST.JOB"), text.find("SECOND.JOB"));
  // The second job starts on a sheet of its own.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  // Without -l, pdftotext reads from page 2 to the end, so the first job has to stay on sheet one.
  EXPECT_EQ(CommandOutput("pdftotext -f 2 '" + pdf + "' -").find("FIRST.JOB"), std::string::npos);
}

TEST(VirtualPrinterTarget, AJobEndedOnAnOpenChannelIsDrawnAndCodesAloneAddNoSheet) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_open");
  PrinterPorts ports({"QM4_LPT1=pdf:labels.pdf", testing::RenderToolSetting()}, dir);
  const std::string pdf = dir + "/labels.pdf";
  PrinterChannel channel;
  channel.Open(ports.Target(1));
  channel.Write("LABELS\r\n");
  channel.EndJob();  // as the Print Label command ends
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' -").find("LABELS"), std::string::npos);
  // What the program sends as it lets go of the port: condensed off, subscript off, reset.
  channel.Write("\x12\x1bT\x1b@");
  channel.Close();
  // The newline in the searched text closes the number, so 1 cannot match 10 or more. A second
  // page would mean that the codes sent after EndJob were drawn as a job.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           1\n"), std::string::npos);
}

TEST(VirtualPrinterTarget, PngPreviewsAndAbsolutePaths) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_png");
  // The base folder does not exist, so the picture can only turn up if the absolute path is used
  // as it stands.
  PrinterPorts ports({"QM4_LPT2=png:" + dir + "/preview.png", testing::RenderToolSetting()},
                     "/nonexistent");
  PrinterChannel channel;
  channel.Open(ports.Target(2));
  channel.Write("PREVIEW\r\n");
  channel.Close();
  const testing::PngImage image = testing::LoadPng(dir + "/preview.png");
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  // A Letter sheet at 150 dpi.
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 1275);
  // 11 inches x 150 dots = 1650, as 8.5 x 150 = 1275 across.
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 1650);
}

TEST(VirtualPrinterTarget, SettingsBeforeTheColonChoosePaperPinsAndMargin) {
  struct Case {
    const char* setting;
    const char* pageSize;  // as pdfinfo shows it
    double margin;         // inches left of the first character
    double lineGap;        // inches between the baselines of ESC 3 20
  };
  // ESC 3 counts in 1/216 inch on 9 pins and in 1/180 inch on 24, so 20 gives 0.0926 or 0.1111
  // inch, far enough apart for the tolerance of 0.005. Page sizes are in points: 612 x 792 is 8.5
  // x 11 inches, 720 is the 10 inches of continuous paper.
  const Case cases[] = {
      {"pdf:out.pdf", "612 x 792", 0.25, 20.0 / 216},
      {"pdf,a4:out.pdf", "595.", 0.25, 20.0 / 216},
      {"pdf,24:out.pdf", "612 x 792", 0.25, 20.0 / 180},
      {"pdf,Continuous,24,margin=1:out.pdf", "720 x ", 1, 20.0 / 180},
      {"pdf,margin=0:out.pdf", "612 x 792", 0, 20.0 / 216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string dir = testing::ScratchDirectory("vprinter_target_settings");
    const std::unique_ptr<PrinterTarget> target =
        MakeVirtualPrinter(c.setting, dir, testing::RenderTool());
    ASSERT_NE(target, nullptr);
    // 0x14 is the 20 of ESC 3 20. The literal is cut before the 3, a hex digit that \x1b would
    // swallow.
    target->Write(
        "\x1b"
        "3\x14"
        "ONE\r\nTWO\r\n");
    target->EndJob();
    const std::string pdf = dir + "/out.pdf";
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find(c.pageSize), std::string::npos);
    const std::vector<testing::WordBox> words = testing::WordBoxes(pdf);
    // An ASSERT, since the lines below index two words.
    ASSERT_EQ(words.size(), 2u);
    // Word boxes are in points, 72 to the inch.
    EXPECT_NEAR(words[0].xMin / 72, c.margin, 0.005);
    EXPECT_NEAR((words[1].yMax - words[0].yMax) / 72, c.lineGap, 0.005);
  }
}

TEST(VirtualPrinterTarget, AStockSettingKeepsEachLabelOnOneSheet) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_stock");
  const std::unique_ptr<PrinterTarget> target =
      MakeVirtualPrinter("pdf,stock=1:out.pdf", dir, testing::RenderTool());
  ASSERT_NE(target, nullptr);
  // Eleven 1-inch labels of twelve lines at 1/12 inch; a Letter sheet prints 10 1/2 inches.
  std::string stream =
      "\x1b"
      "3\x12";
  // Each label feeds 12 lines: one after TOP, ten bare ones, one after FOOT. At 0x12 = 18 steps of
  // 1/216 inch that makes 216/216, one inch. Ten labels take 10 inches; the eleventh would run
  // from 10 to 11, past the 10 1/2 of the sheet, so it has to move to the second sheet as a whole.
  for (int label = 1; label <= 11; ++label) {
    stream += "TOP" + std::to_string(label) + "\r\n" + std::string(10, '\n') + "FOOT" +
              std::to_string(label) + "\r\n";
  }
  target->Write(stream);
  target->EndJob();
  const std::string pdf = dir + "/out.pdf";
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           2\n"), std::string::npos);
  const std::string second = CommandOutput("pdftotext -f 2 -l 2 '" + pdf + "' -");
  EXPECT_NE(second.find("TOP11"), std::string::npos);
  EXPECT_NE(second.find("FOOT11"), std::string::npos);
  // Label 10 ends at 10 inches and still fits, so it must not be carried over with the eleventh.
  EXPECT_EQ(second.find("FOOT10"), std::string::npos);
}

// Eleven 1-inch labels of stock 1 (twelve lines at 1/12 inch) named NAME1 to NAME11: more
// than the 10 1/2 inches a Letter sheet prints.
std::string ElevenInchLabels(const std::string& name) {
  // The line spacing opens every stream, so a job does not lean on what the job before it left
  // set.
  std::string stream =
      "\x1b"
      "3\x12";
  for (int label = 1; label <= 11; ++label) {
    const std::string id = name + std::to_string(label);
    // FOOT stands 11 line feeds below TOP: one from the CR LF and ten bare ones.
    stream += "TOP" + id + "\r\n" + std::string(10, '\n') + "FOOT" + id + "\r\n";
  }
  return stream;
}

// Expects every label TOPx ... FOOTx of the PDF on one page, its foot 11/12 inch below its
// top, and `labels` of them in all.
void ExpectWholeLabels(const std::string& pdf, std::size_t labels) {
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  // 6 is the length of "Pages:"; stoi skips the spaces before the number and stops at the line
  // end.
  const int pages = std::stoi(info.substr(info.find("Pages:") + 6));
  std::size_t found = 0;
  for (int page = 1; page <= pages; ++page) {
    // Reads one page at a time, so that a foot printed on the next page is not found and shows up
    // as a split label.
    const std::string bbox = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                           std::to_string(page) + " '" + pdf + "' -");
    std::vector<testing::WordBox> words;
    std::istringstream lines(bbox);
    for (std::string line; std::getline(lines, line);) {
      // Lines of the bbox output that hold no word give an empty optional and are passed over.
      if (std::optional<testing::WordBox> word = testing::WordBoxOf(line)) words.push_back(*word);
    }
    for (const testing::WordBox& top : words) {
      if (!top.text.starts_with("TOP")) continue;
      SCOPED_TRACE(top.text + " on page " + std::to_string(page));
      // Compares whole words: TOPA1 looks for FOOTA1 and is not satisfied by FOOTA11.
      const auto foot =
          std::ranges::find(words, "FOOT" + top.text.substr(3), &testing::WordBox::text);
      // Leaves this function before foot is dereferenced at the end of the list; the calling test
      // goes on.
      ASSERT_NE(foot, words.end()) << "the label is split across a page break";
      EXPECT_NEAR((foot->yMax - top.yMax) / 72, 11.0 / 12, 0.005);
      ++found;
    }
  }
  // Without this count a PDF with no labels at all would pass, since the loop would have nothing
  // to check.
  EXPECT_EQ(found, labels);
}

// Three 3-inch labels fill 9 of the 10 1/2 inches, so with stock 3 in force nine 1-inch labels
// would go on a sheet instead of ten. That difference tells which stock was used.
TEST(VirtualPrinterTarget, EachJobKeepsTheLabelsOfItsStockWholeAndAStockSettingWins) {
  struct Case {
    const char* setting;
    int hintedStock;
  };
  // Printed as the 3-inch labels of stock 3, the hinted jobs would break after their ninth
  // label: the setting's stock 1 wins.
  const Case cases[] = {{"pdf:out.pdf", 1}, {"pdf,stock=1:out.pdf", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::string dir = testing::ScratchDirectory("vprinter_target_hint");
    PrinterPorts ports({std::string("QM4_LPT1=") + c.setting, testing::RenderToolSetting()}, dir);
    PrinterChannel channel;
    channel.Open(ports.Target(1));
    for (const std::string name : {"A", "B"}) {
      // The hint goes ahead of the job's first byte and is given anew for the second job, as
      // EndJob has closed the first.
      channel.HintJob({.stock = c.hintedStock, .title = ""});
      channel.Write(ElevenInchLabels(name));
      channel.EndJob();
    }
    channel.Write("\x1b@");  // the reset as the port is let go: no sheet of its own
    channel.Close();
    const std::string pdf = dir + "/out.pdf";
    // Two jobs of two sheets each; a fifth page would come from the reset sent last.
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           4\n"),
              std::string::npos);
    ExpectWholeLabels(pdf, 22);
    // The eleventh label of each job is the one that starts the next sheet.
    EXPECT_NE(CommandOutput("pdftotext -f 2 -l 2 '" + pdf + "' -").find("TOPA11"),
              std::string::npos);
    EXPECT_NE(CommandOutput("pdftotext -f 4 -l 4 '" + pdf + "' -").find("TOPB11"),
              std::string::npos);
  }
}

TEST(VirtualPrinterTarget, OtherSettingsAreNotVirtual) {
  // Some of these lack a lowercase pdf or png with its colon, others have it but carry a setting
  // that is not accepted. A single bad part refuses the whole text, and nullptr is the answer in
  // both cases.
  for (const char* text :
       {"labels.pdf", "|lp", "PDF:x.pdf", "/dev/usb/lp0", "pdf", "pdfs:x.pdf", "pdf,a5:x.pdf",
        "pdf,12:x.pdf", "pdf,margin=9:x.pdf", "pdf,:x.pdf", "png,margin=wide:x.png"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MakeVirtualPrinter(text, "/tmp", testing::RenderTool()), nullptr);
  }
}

TEST(VirtualPrinterProblem, NamesWhatIsWrongWithAVirtualSetting) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_problems");
  const std::string user = dir + "/quillmark/sheets";
  // SheetFolders finds this folder through the XDG_DATA_HOME given below, so the two paths have to
  // agree.
  std::filesystem::create_directories(user);
  // Each ofstream is a temporary that closes its file at the end of the statement, so the
  // templates are complete before they are read.
  std::ofstream(user + "/no-rows.sheet") << "name = no-rows\npaper = letter\nstock = 1\n"
                                            "label-width = 4in\nlabel-height = 1in\ncolumns = 2\n"
                                            "first-cell = 0in 0in\npitch = 4in 1in\n"
                                            "corner-radius = 0in\n";
  // Columns of 4 inches start at 0, 4 and 8, so the third would end at 12 inches on paper 8.5
  // inches wide.
  std::ofstream(user + "/off-page.sheet") << "name = off-page\npaper = letter\nstock = 1\n"
                                             "label-width = 4in\nlabel-height = 1in\n"
                                             "columns = 3\nrows = 1\nfirst-cell = 0in 0in\n"
                                             "pitch = 4in 1in\ncorner-radius = 0in\n";
  const std::vector<std::string> folders = SheetFolders({"XDG_DATA_HOME=" + dir});
  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir + "/config"};
  // Makes laser a known printer for the cases below. The environment is passed in as a list, so
  // the calibration stays in the scratch folder.
  SaveCalibration(environment, "laser", {0.01, -0.02, 1.001, 0.1});
  struct Case {
    const char* setting;
    const char* problem;  // empty for a sound setting or one of another kind
  };
  // In the first case zz is reported and hides the faults behind it. start counts used cells, so
  // on a sheet of 9 cells 8 is the highest and 9 is refused. An offset has a comma of its own:
  // offset=1mm lacks its Y, while offset=-1mm,0.1in,scale=0.98 is X, Y and then another setting.
  const Case cases[] = {
      {"pdf,zz,99,margin=-5:x.pdf", "unknown setting 'zz'"},
      {"pdf,a4,margin=-5:x.pdf", "margin wants inches from 0 to 4, not '-5'"},
      {"pdf,a5:x.pdf", "unknown setting 'a5'"},
      {"pdf,:x.pdf", "unknown setting ''"},
      {"png,stock=7:x.png", "stock wants a label stock from 1 to 6, not '7'"},
      {"pdf,a4:", "no file after the colon"},
      {"pdf,a4:|", "no command after the |"},
      {"pdf,start=2:x.pdf", "start, offset, scale, rotation and printer are for a label sheet"},
      {"pdf,a4,scale=1.01:x.pdf", "start, offset, scale, rotation and printer are for a label"},
      {"pdf,rotation=0.5:x.pdf", "start, offset, scale, rotation and printer are for a label"},
      {"pdf,sheet=avery-5196,rotation=1.5:x.pdf", "rotation wants degrees from -1 to 1, not '1.5'"},
      {"pdf,sheet=avery-5196,printer=../x:x.pdf", "printer wants the name of a calibrated printer"},
      {"pdf,sheet=avery-5196,printer=nobody:x.pdf", "no calibrated printer called 'nobody'"},
      {"pdf,sheet=avery-5196,printer=laser:x.pdf", ""},
      {"pdf,sheet=dymo-30258:cups:LabelWriter", ""},
      {"pdf,sheet=brother-62mm:cups:QL", ""},
      {"pdf,sheet=Avery 8666:x.pdf", ""},  // of the gLabels database, through the tool
      {"pdf,sheet=Avery 8666,start=10:x.pdf", "start 10 is past the 10 cells of Avery 8666"},
      {"pdf,sheet=avery-5196:|lp -d labels -o print-scaling=none", ""},
      {"pdf,sheet=nope:x.pdf", "no sheet template called 'nope' in "},
      {"pdf,sheet=avery-5196,start=-1:x.pdf",
       "start wants the number of cells already used (0 or more), not '-1'"},
      {"pdf,sheet=avery-5196,start=9:x.pdf", "start 9 is past the 9 cells of avery-5196"},
      {"pdf,sheet=avery-5196,offset=1mm:x.pdf",
       "offset wants X,Y in inches or mm (2 inches at most), not '1mm'"},
      {"pdf,sheet=no-rows:x.pdf", "no-rows.sheet: no rows"},
      {"pdf,sheet=off-page:x.pdf", "off-page.sheet: cell 3 is off the page"},
      {"pdf,sheet=avery-5196,scale=2:x.pdf", "scale wants a factor from 0.9 to 1.1, not '2'"},
      {"pdf,sheet=avery-5196,start=8,offset=-1mm,0.1in,scale=0.98:x.pdf", ""},
      {"png,a4,24,margin=0.5,stock=3:x.png", ""},
      {"pdf:x.pdf", ""},
      {"labels.pdf", ""},
      {"|lp -d labels", ""},
      {"PDF,zz:x.pdf", ""},  // a file of that name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const std::optional<std::string> problem =
        VirtualPrinterProblem(c.setting, folders, environment, testing::RenderTool());
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      ASSERT_TRUE(problem);
      // A part of the message is enough, so the case of the unknown template can stop before the
      // folders that are listed.
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

TEST(VirtualPrinterTarget, ASheetSettingPutsTheLabelsIntoItsCells) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_sheet");
  // With 15 cells used, the first label lands in cell 16, the last of 2 columns by 8 rows, and the
  // second has to open a new sheet. The setting names no paper: A4 comes with the template.
  const std::unique_ptr<PrinterTarget> target = MakeVirtualPrinter(
      "pdf,sheet=avery-l7162,start=15,offset=1mm,2mm:out.pdf", dir, testing::RenderTool());
  ASSERT_NE(target, nullptr);
  // Two 1-inch labels (twelve lines at 1/12 inch): the last cell of one A4 sheet, and the
  // first of the next.
  target->Write(
      "\x1b"
      "3\x12"
      "FIRST\r\n" +
      std::string(11, '\n') + "SECOND\r\n");
  target->EndJob();
  const std::string pdf = dir + "/out.pdf";
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos);
  EXPECT_NE(info.find("pts (A4)"), std::string::npos) << info;
  const std::vector<testing::WordBox> words = testing::WordBoxes(pdf);
  ASSERT_EQ(words.size(), 2u);
  // Points per millimetre, about 2.83. The left edges below add up the 4.65 mm margin, the 101.6
  // mm step to the second column and the 1 mm offset.
  constexpr double kMm = 72 / 25.4;
  EXPECT_NEAR(words[0].xMin, (4.65 + 101.6 + 1) * kMm, 0.5);  // second column, last row
  EXPECT_NEAR(words[1].xMin, (4.65 + 1) * kMm, 0.5);          // first column, first row
  // From row 8 to row 1 are seven steps: 7 x 33.9 = 237.3 mm, about 672.7 points. y grows down the
  // page, and the 2 mm offset falls out of the difference.
  EXPECT_NEAR(words[0].yMin - words[1].yMin, 7 * 33.9 * kMm, 0.5);
}

// TMPDIR set to a folder of the test's own while it lives, so that what the port leaves in
// the temporary folder is told apart from what tests running beside it leave there.
struct OwnTemporaryFolder {
  explicit OwnTemporaryFolder(std::string folder) : path(std::move(folder)) {
    // Copied into a string before setenv runs, as setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv("TMPDIR")) before = old;
    ::setenv("TMPDIR", path.c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (before) {
      ::setenv("TMPDIR", before->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  std::string path;
  // Holds nothing if TMPDIR was not set; the destructor then removes the variable instead of
  // leaving it empty.
  std::optional<std::string> before;
};

TEST(VirtualPrinterPipe, EachFinishedDocumentIsPipedIntoTheCommand) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_pipe");
  // Declared ahead of the port, so it is destroyed after it and TMPDIR holds for the port's whole
  // life. It lies apart from dir, whose files the queue counts.
  const OwnTemporaryFolder temporary(testing::ScratchDirectory("vprinter_target_pipe_tmp"));
  // A print queue stand-in that keeps each document it is given under a number of its own.
  const std::string queue = "|n=$(ls '" + dir + "' | wc -l); cat > '" + dir + "'/job$n.pdf";
  PrinterPorts ports(
      {"QM4_LPT1=pdf,sheet=avery-5161,start=1:" + queue, testing::RenderToolSetting()},
      "/nonexistent");
  // Ready although the base folder does not exist, as a command needs no file there; a file
  // setting with a missing folder makes the port unusable.
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);
  PrintJob(ports, "FIRST.JOB\r\n");
  PrintJob(ports, "SECOND.JOB\r\n");
  // Each job a document of its own, drawn alone onto the sheet, the temporary file gone.
  const std::string first = CommandOutput("pdftotext -bbox '" + dir + "/job0.pdf' -");
  const std::string second = CommandOutput("pdftotext '" + dir + "/job1.pdf' -");
  EXPECT_NE(first.find("FIRST.JOB"), std::string::npos);
  EXPECT_EQ(first.find("SECOND.JOB"), std::string::npos);
  EXPECT_NE(second.find("SECOND.JOB"), std::string::npos);
  const std::vector<testing::WordBox> words = testing::WordBoxes(dir + "/job0.pdf");
  ASSERT_EQ(words.size(), 1u);
  // 0.15625 to the first column plus 4.1875 to the next is 4.34375 inches.
  EXPECT_NEAR(words[0].xMin / 72, 0.15625 + 4.1875, 0.01);  // the second cell, as start=1 asks
  EXPECT_NE(CommandOutput("pdfinfo '" + dir + "/job0.pdf'").find("612 x 792"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path)) << "a temporary folder left behind";
}

TEST(VirtualPrinterPipe, AHintedJobKeepsItsLabelsWhole) {
  const std::string dir = testing::ScratchDirectory("vprinter_pipe_hint");
  PrinterPorts ports({"QM4_LPT1=pdf:|cat > '" + dir + "/job.pdf'", testing::RenderToolSetting()},
                     "/nonexistent");
  PrinterChannel channel;
  channel.Open(ports.Target(1));
  channel.HintJob({.stock = 1, .title = ""});
  channel.Write(ElevenInchLabels("A"));
  // Close alone ends the job here, and the hint still has to hold when it is drawn.
  channel.Close();
  ExpectWholeLabels(dir + "/job.pdf", 11);
}

// The codes sent as the port is let go (condensed off, subscript off, reset) print nothing:
// they are no document for the command, where a label job is one.
TEST(VirtualPrinterPipe, CodesAloneAreNoDocument) {
  const std::string dir = testing::ScratchDirectory("vprinter_pipe_codes");
  const std::string queue = "|n=$(ls '" + dir + "' | wc -l); cat > '" + dir + "'/job$n.pdf";
  PrinterPorts ports({"QM4_LPT1=pdf,sheet=avery-5161:" + queue, testing::RenderToolSetting()},
                     "/nonexistent");
  PrintJob(ports, "\x12\x1bT\x1b@");
  // The redirection would create a file even from empty input, so an empty folder shows that the
  // command was not run.
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a blank sheet was sent";
  // The same codes behind a printed line must not hold the document back.
  PrintJob(ports, "LABEL\r\n\x12\x1bT\x1b@");
  EXPECT_TRUE(std::filesystem::exists(dir + "/job0.pdf"));
}

TEST(VirtualPrinterTarget, AFileThatCannotBeWrittenIsADeviceFault) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_fault");
  PrinterPorts ports({"QM4_LPT1=pdf:missing/labels.pdf", testing::RenderToolSetting()}, dir);
  // The folder named missing is never created, and the port reports this before a byte is sent.
  EXPECT_EQ(ports.BiosStatus(0), kPrinterUnusable);
  PrinterChannel channel;
  channel.Open(ports.Target(1));
  channel.Write("LOST\r\n");
  // Write stands outside the try: the fault has to surface at Close, when the job is drawn, and
  // not earlier.
  try {
    channel.Close();
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 25);
  }
}

}  // namespace
}  // namespace quillmark
