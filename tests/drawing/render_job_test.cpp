#include "drawing/render_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawing_test_tools.h"
#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "support/golden.h"
#include "vprinter/glabels_templates.h"

namespace quillmark {
namespace {

// The demo configuration's line set: ESC 3 18 (18/216 inch, 1/12).
constexpr int kDemoLineSet = 18;

using testing::CommandOutput;

std::string Render(const std::string& stream, RenderOptions options, const std::string& name) {
  const std::string path = testing::ScratchDirectory("vprinter_" + name) + "/" + name;
  RenderJob(stream, options, path);
  return path;
}

RenderOptions Pdf(Paper paper = Paper::Continuous) {
  RenderOptions options;
  options.paper = paper;
  return options;
}

using testing::WordBoxes;
using Word = testing::WordBox;

// The printer stream of the demo's end-to-end run: two copies of the label set of stock 3 in
// format 4, with the demo configuration's codes.
std::string DemoStream() {
  std::stringstream stream;
  stream << std::ifstream(std::filesystem::path(QM_SOURCE_DIR) / "tests/golden/e2e/full_flow.prn",
                          std::ios::binary)
                .rdbuf();
  return stream.str();
}

// The demo stream's entries in label order, twice: the file excluded in View files, the
// hidden SECRET.DAT, is not on the labels.
std::vector<std::string> DemoLabelOrder() {
  const std::vector<std::string> copy = {"AUTOEXEC.BAT", "BUDGET.WK1", "CHESS.EXE",    "CONFIG.SYS",
                                         "GAMES",        "LETTER.DOC", "MASTER.LST",   "OLD",
                                         "QUARTE~1.TXT", "README.TXT", "SAMPLE D.ISK", "SAVES",
                                         "SLOT1.SAV",    "TETRIS.EXE", "WORK"};
  std::vector<std::string> order = copy;
  order.insert(order.end(), copy.begin(), copy.end());
  return order;
}

TEST(RenderJob, TheDemoStreamMatchesItsGoldenPreview) {
  RenderOptions options = Pdf();
  options.format = OutputFormat::Png;
  options.dpi = 100;
  testing::ExpectGoldenPng("demo.png", Render(DemoStream(), options, "demo.png"));
}

TEST(RenderJob, PdfTextHoldsTheFileNamesInLabelOrder) {
  const std::string pdf = Render(DemoStream(), Pdf(Paper::Letter), "demo.pdf");
  testing::ExpectPdfTextInOrder(pdf, DemoLabelOrder());
}

// Every word a stream prints, in order, with the number of line feeds before it.
std::vector<std::pair<std::string, int>> PrintedWords(const std::string& stream) {
  std::vector<std::pair<std::string, int>> words;
  std::string word;
  int line = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto b = static_cast<unsigned char>(stream[i]);
    if (b > ' ') {
      word += stream[i];
      continue;
    }
    if (!word.empty()) words.emplace_back(std::move(word), line);
    word.clear();
    if (b == '\n') ++line;
    if (b == 0x1B)
      i += std::string_view("WS3").find(stream[i + 1]) != std::string_view::npos ? 2 : 1;
  }
  return words;
}

TEST(RenderJob, BaselinesStandTheLineSetApart) {
  // Over the demo's whole stream (two copies of a label set with its continuation label), the
  // baseline of every subscript word stands its line count times 18/216 inch below the first.
  const std::string stream = DemoStream();
  ASSERT_EQ(stream.substr(0, 3),
            "\x1b"
            "3" +
                std::string(1, static_cast<char>(kDemoLineSet)));
  std::map<std::string, std::vector<int>> linesOf;  // each word's lines, top to bottom
  for (const auto& [word, line] : PrintedWords(stream)) linesOf[word].push_back(line);

  std::vector<Word> words = WordBoxes(Render(stream, Pdf(), "baselines.pdf"));
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return a.yMax < b.yMax; });
  const auto reference = std::find_if(words.begin(), words.end(),
                                      [](const Word& w) { return w.text == "AUTOEXEC.BAT"; });
  ASSERT_NE(reference, words.end());
  const double subscriptHeight = reference->yMax - reference->yMin;
  std::map<std::string, std::size_t> seen;
  std::optional<std::pair<double, int>> first;  // baseline and line of the first subscript word
  int checked = 0;
  for (const Word& w : words) {
    const std::size_t occurrence = seen[w.text]++;
    ASSERT_LT(occurrence, linesOf[w.text].size()) << w.text << " printed more often than sent";
    if (std::abs((w.yMax - w.yMin) - subscriptHeight) > 0.01) continue;
    const int line = linesOf[w.text][occurrence];
    if (!first) first.emplace(w.yMax, line);
    EXPECT_NEAR((w.yMax - first->first) / 72, (line - first->second) * kDemoLineSet / 216.0, 0.005)
        << w.text << " on line " << line;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(RenderJob, PitchesPrintAtTheirTrueWidth) {
  const std::string ten = "0123456789";
  const std::string condensed = "\x0f", expand = "\x1bW1", expandOff = "\x1bW0";
  const std::string stream = ten + "\r\n" + condensed + ten + "\x12\r\n" + expand + ten +
                             expandOff + "\r\n" + condensed + expand + ten + "\r\n";
  const std::vector<Word> words = WordBoxes(Render(stream, Pdf(), "pitch.pdf"));
  ASSERT_EQ(words.size(), 4u);
  const double normal = (words[0].xMax - words[0].xMin) / 72;
  EXPECT_NEAR(normal, 1.0, 0.005);  // 10 cpi
  EXPECT_NEAR((words[1].xMax - words[1].xMin) / 72, normal * 10 / 17.14, 0.005);
  EXPECT_NEAR((words[2].xMax - words[2].xMin) / 72, 2 * normal, 0.005);
  EXPECT_NEAR((words[3].xMax - words[3].xMin) / 72, 2 * normal * 10 / 17.14, 0.005);
  EXPECT_NEAR(words[0].xMin / 72, 0.25, 0.005);  // the left margin
}

TEST(RenderJob, PaperSizesAndSheets) {
  struct Case {
    const char* name;
    Paper paper;
    double margin;
    std::string stream;
    const char* pageSize;  // as pdfinfo prints it
    int pages;
    double firstX;  // inches
  };
  const Case cases[] = {
      {"letter", Paper::Letter, 0.25, "A", "612 x 792 pts", 1, 0.25},
      {"A4", Paper::A4, 0.5, "A", "595.", 1, 0.5},
      {"FF starts a sheet", Paper::Letter, 0.25, "A\fB\f", "612 x 792 pts", 2, 0.25},
      {"a full sheet continues on the next", Paper::Letter, 0.25, std::string(70, '\n') + "A",
       "612 x 792", 2, 0.25},
      // 24 lines of 1/6 inch and the two quarter-inch margins: 4.5 inches.
      {"continuous: one sheet as long as the job", Paper::Continuous, 1,
       std::string(24, '\n') + "A\f", "720 x ", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions options = Pdf(c.paper);
    options.leftMargin = c.margin;
    const std::string pdf = Render(c.stream, options, "paper.pdf");
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find(c.pageSize), std::string::npos) << info;
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), c.pages);
    const std::vector<Word> words = WordBoxes(pdf);
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words[0].xMin / 72, c.firstX, 0.005);
  }
  // The continuous sheet: 4.5 inches for the 24 lines and the margins, then the rest of the
  // 11-inch form that the FF fed out.
  const std::string info =
      CommandOutput("pdfinfo '" + Render(std::string(24, '\n') + "A\f", Pdf(), "long.pdf") + "'");
  EXPECT_NE(info.find("x 828 pts"), std::string::npos) << info;
}

TEST(RenderJob, AnUnwritableFileIsAFailure) {
  const std::string dir = testing::ScratchDirectory("vprinter_unwritable");
  try {
    RenderJob("A", Pdf(), dir + "/missing/out.pdf");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 53);
  }
}

TEST(QuillmarkRender, RendersAndRefusesBadCommandLines) {
  const std::string tool = std::string(QM_BINARY_DIR) + "/src/quillmark-render";
  const std::string dir = testing::ScratchDirectory("vprinter_cli");
  std::ofstream(dir + "/in.prn", std::ios::binary) << DemoStream();
  std::filesystem::create_directories(dir + "/quillmark/sheets");
  std::ofstream(dir + "/quillmark/sheets/bad.sheet") << "name = bad\npaper = letter\nstock = 9\n";
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"PDF", "in.prn -o out.pdf --pins 24 --paper a4 --margin 0.5", 0, ""},
      {"PNG", "in.prn -o out.png --paper continuous --dpi 50", 0, ""},
      {"no arguments", "", 2, "no input file"},
      {"no output", "in.prn", 2, "no output file"},
      {"other extension", "in.prn -o out.txt", 2, "must end in .pdf or .png"},
      {"bad paper", "in.prn -o out.pdf --paper legal", 2,
       "--paper wants letter, a4 or continuous, not 'legal'"},
      {"bad pins", "in.prn -o out.pdf --pins 12", 2, "--pins wants 9 or 24, not '12'"},
      {"bad margin", "in.prn -o out.pdf --margin wide", 2,
       "--margin wants inches from 0 to 4, not 'wide'"},
      {"bad stock", "in.prn -o out.pdf --stock 7", 2,
       "--stock wants a label stock from 1 to 6, not '7'"},
      {"option without value", "in.prn -o", 2, "-o needs a value"},
      {"GNU forms", "--paper=a4 -oout.pdf --dpi 50 -- in.prn", 0, ""},
      {"bad template", "in.prn -o out.pdf --sheet bad", 1, "bad.sheet: line 3: "},
      {"unknown option", "in.prn -o out.pdf --colour", 2, "unknown option --colour"},
      {"missing input", "none.prn -o out.pdf", 1, "cannot read none.prn"},
      {"unwritable output", "in.prn -o nodir/out.pdf", 1, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string errors = dir + "/errors.txt";
    const int status = std::system(("cd '" + dir + "' && XDG_DATA_HOME='" + dir + "' '" + tool +
                                    "' " + c.arguments + " 2>errors.txt")
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_NE(text.str().find(c.message), std::string::npos) << text.str();
    if (c.status != 0) {
      EXPECT_EQ(text.str().find("usage:"), std::string::npos) << "no usage text: " << text.str();
    }
    if (c.status == 2) {
      EXPECT_NE(text.str().find("Try 'quillmark-render --help'"), std::string::npos);
    }
  }
  EXPECT_GT(std::filesystem::file_size(dir + "/out.pdf"), 1000u);
  EXPECT_GT(std::filesystem::file_size(dir + "/out.png"), 1000u);
}

// A run of the render tool in `dir` with `environment` before it, its errors in
// dir/errors.txt; its exit status.
int RunTool(const std::string& dir, const std::string& environment, const std::string& arguments) {
  const std::string tool = std::string(QM_BINARY_DIR) + "/src/quillmark-render";
  const int status = std::system(("cd '" + dir + "' && " + environment + " '" + tool + "' " +
                                  arguments + " >output.txt 2>errors.txt")
                                     .c_str());
  return WEXITSTATUS(status);
}

// Where the number of `cell` stands on the first page of a PDF, in points.
std::pair<double, double> CellNumberAt(const std::string& pdf, const std::string& cell) {
  for (const testing::WordBox& word : testing::WordBoxes(pdf)) {
    if (word.text == cell) return {word.xMin, word.yMin};
  }
  return {-1, -1};
}

TEST(QuillmarkRender, ACalibrationIsSavedForItsPrinterAndMovesEverySheetPrintedWithIt) {
  const std::string dir = testing::ScratchDirectory("vprinter_calibrate");
  const std::string home = "XDG_CONFIG_HOME='" + dir + "/config'";
  ASSERT_EQ(
      RunTool(dir, home, "--calibrate laser --sheet avery-5196 --offset 0.1,2mm -o calibrated.pdf"),
      0);
  const std::string saved = testing::HostFileBytes(dir + "/config/quillmark/printers/laser");
  EXPECT_TRUE(saved.starts_with("offset = 0.1,0.0787")) << saved;  // 2 mm
  EXPECT_TRUE(saved.ends_with("\nscale = 1\nrotation = 0\n")) << saved;
  ASSERT_EQ(RunTool(dir, home, "--sheet avery-5196 --alignment -o plain.pdf"), 0);
  ASSERT_EQ(RunTool(dir, home, "--sheet avery-5196 --alignment --printer laser -o laser.pdf"), 0);
  ASSERT_EQ(RunTool(dir, home, "--calibrate laser --sheet avery-5196 -o again.pdf"), 0);
  for (const char* cell : {"1", "9"}) {
    SCOPED_TRACE(cell);
    const auto [plainX, plainY] = CellNumberAt(dir + "/plain.pdf", cell);
    ASSERT_GE(plainX, 0);
    for (const char* moved : {"calibrated.pdf", "laser.pdf", "again.pdf"}) {
      SCOPED_TRACE(moved);
      const auto [x, y] = CellNumberAt(dir + "/" + moved, cell);
      EXPECT_NEAR(x - plainX, 0.1 * 72, 0.2);
      EXPECT_NEAR(y - plainY, 2 / 25.4 * 72, 0.2);
    }
  }
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case refused[] = {
      {"--sheet avery-5196 --alignment --printer nobody -o x.pdf",
       "no calibrated printer called 'nobody'"},
      {"--calibrate ../laser -o x.pdf", "--calibrate wants a printer's name"},
      {"--calibrate laser --rotation 2 -o x.pdf", "rotation wants degrees from -1 to 1"},
      {"in.prn --printer laser -o x.pdf", "want --sheet NAME"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(RunTool(dir, home, c.arguments), 2);
    EXPECT_NE(testing::HostFileBytes(dir + "/errors.txt").find(c.message), std::string::npos)
        << testing::HostFileBytes(dir + "/errors.txt");
  }
}

TEST(QuillmarkRender, ACalibrationPageHasARulerAndACrossNearEachCorner) {
  const std::string dir = testing::ScratchDirectory("vprinter_calibration_page");
  const std::string home = "XDG_CONFIG_HOME='" + dir + "/config'";
  ASSERT_EQ(RunTool(dir, home, "--calibrate inkjet --paper a4 -o page.png --dpi 100"), 0);
  ASSERT_EQ(RunTool(dir, home, "--sheet avery-l7162 --alignment -o plain.png --dpi 100"), 0);
  const testing::PngImage page = testing::LoadPng(dir + "/page.png");
  const testing::PngImage plain = testing::LoadPng(dir + "/plain.png");
  ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(page.get());
  const int height = cairo_image_surface_get_height(page.get());
  EXPECT_EQ(width, std::lround(210 / 25.4 * 100));
  // Ink at or next to a pixel: a line a point wide may fall across two.
  const auto ink = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const unsigned char* pixel = cairo_image_surface_get_data(page.get()) +
                                     (y + dy) * cairo_image_surface_get_stride(page.get()) +
                                     (x + dx) * 4;
        if (pixel[0] + pixel[1] + pixel[2] < 3 * 160) return true;
      }
    }
    return false;
  };
  // The crosses stand half an inch (50 pixels) in from each corner, their arms an eighth of an
  // inch long, clear of the ruler.
  for (const int x : {50, width - 50}) {
    for (const int y : {50, height - 50}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_TRUE(ink(x - 10, y) && ink(x + 10, y) && ink(x, y - 10) && ink(x, y + 10));
      EXPECT_FALSE(ink(x - 10, y - 10) || ink(x - 30, y) || ink(x, y - 30));
    }
  }
  // The ruler's ticks along the top: ink at the sheet's very edge on every tenth of an inch.
  const testing::InkSpan top = testing::RowInk(page.get(), 2);
  EXPECT_LE(top.first, 1);
  EXPECT_GE(top.last, width - 20);
  EXPECT_LT(testing::RowInk(plain.get(), 2).first, 0);  // an alignment page has neither
}

TEST(QuillmarkRender, ListsAndFindsTheTemplatesOfBothPlaces) {
  const std::string dir = testing::ScratchDirectory("vprinter_list_sheets");
  ASSERT_EQ(RunTool(dir, "", "--list-sheets --stock 4 dymo"), 0);
  const std::string listing = testing::HostFileBytes(dir + "/output.txt");
  EXPECT_NE(listing.find("dymo-30258\troll\t2.12x2.75in\troll\t4\t"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("avery"), std::string::npos);
  ASSERT_EQ(RunTool(dir, "", "--check-sheet dymo-30258"), 0);
  EXPECT_EQ(testing::HostFileBytes(dir + "/output.txt"), "cells 1\n");
  ASSERT_EQ(RunTool(dir, "", "--check-sheet nothing-like-it --templates '" + dir + "'"), 0);
  EXPECT_TRUE(testing::HostFileBytes(dir + "/output.txt")
                  .starts_with("problem no sheet template called 'nothing-like-it' in "));
  if (!std::filesystem::exists(std::string(kGlabelsFolder) + "/avery-us-templates.xml"))
    GTEST_SKIP() << "gLabels' templates are not installed (Debian package glabels-data)";
  ASSERT_EQ(RunTool(dir, "", "--list-sheets --stock 3 diskette"), 0);
  const std::string diskette = testing::HostFileBytes(dir + "/output.txt");
  EXPECT_NE(diskette.find("sheetlabels-sl121\tUS-Letter\t2.75x2.75in\t9\t3,4\t" +
                          std::string(kGlabelsFolder) + "/sheetlabels-us-templates.xml\n"),
            std::string::npos)
      << diskette;
  ASSERT_EQ(RunTool(dir, "", "--check-sheet 'Avery 8666'"), 0);
  EXPECT_EQ(testing::HostFileBytes(dir + "/output.txt"), "cells 10\n");
}

// A drawing replaces the file before it whole or not at all: killed half-way through for a
// file grown past its limit, the tool leaves the old file as it was.
TEST(QuillmarkRender, AnInterruptedDrawingLeavesTheOldFile) {
  const std::string tool = std::string(QM_BINARY_DIR) + "/src/quillmark-render";
  const std::string dir = testing::ScratchDirectory("vprinter_interrupted");
  std::ofstream(dir + "/in.prn", std::ios::binary) << DemoStream();
  std::ofstream(dir + "/old.pdf") << "the drawing before\n";
  const int status = std::system(
      ("cd '" + dir + "' && ulimit -f 16 && '" + tool + "' in.prn -o old.pdf 2>/dev/null").c_str());
  EXPECT_NE(status, 0);
  std::ifstream back(dir + "/old.pdf");
  std::string kept;
  std::getline(back, kept);
  EXPECT_EQ(kept, "the drawing before");
}

// The most memory (resident, in KB) that a run of the render tool with `arguments` in `dir`
// held, as GNU time measures it; -1 for a run that failed. (A process started from this one
// would count this one's memory as its own: time is small when it starts the tool.)
long ToolPeakKilobytes(const std::string& dir, const std::string& arguments) {
  const int status = std::system(("cd '" + dir + "' && /usr/bin/time -f %M -o peak.txt '" +
                                  testing::RenderTool() + "' " + arguments + " 2>errors.txt")
                                     .c_str());
  if (status != 0) return -1;
  return std::stol(testing::HostFileBytes(dir + "/peak.txt"));
}

// A PNG is drawn and written a band of rows at a time: a job's memory does not grow with its
// picture. At 50 dpi rather than 10 the picture holds 25 times the pixels, 35 to 50 MB more
// than at 10 dpi were it held whole, for a hundred labels on one sheet of continuous paper as
// for 40 Letter sheets; the tool takes at most 2 MB more.
TEST(QuillmarkRender, APicturesMemoryDoesNotGrowWithItsSize) {
  const std::string dir = testing::ScratchDirectory("vprinter_bands");
  {
    std::ofstream labels(dir + "/labels.prn", std::ios::binary);
    for (int copy = 0; copy < 50; ++copy) labels << DemoStream();  // two labels each
    std::ofstream sheets(dir + "/sheets.prn", std::ios::binary);
    for (int sheet = 1; sheet <= 40; ++sheet) sheets << "SHEET " << sheet << "\r\n\f";
  }
  struct Case {
    const char* name;
    std::string arguments;
    int height;  // at 50 dpi
  };
  const Case cases[] = {
      {"100 labels on continuous paper", "labels.prn --paper continuous", 30025},
      {"40 Letter sheets", "sheets.prn --paper letter", 40 * 550 + 39 * 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long small = ToolPeakKilobytes(dir, c.arguments + " --dpi 10 -o small.png");
    const long large = ToolPeakKilobytes(dir, c.arguments + " --dpi 50 -o large.png");
    ASSERT_GT(small, 0) << testing::HostFileBytes(dir + "/errors.txt");
    ASSERT_GT(large, 0) << testing::HostFileBytes(dir + "/errors.txt");
    EXPECT_LE(large - small, 2 * 1024) << small << " KB at 10 dpi, " << large << " KB at 50 dpi";
    const testing::PngImage picture = testing::LoadPng(dir + "/large.png");
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 425);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), c.height);
  }
}

// A long job keeps every sheet, however much paper it takes: 3,000 form feeds are 3,000
// sheets, and a box of 2,100 disk inserts is 2,100 sheets of one insert each.
TEST(RenderJob, ALongJobLosesNoSheet) {
  std::string fed;
  for (int sheet = 1; sheet <= 3000; ++sheet) fed += "SHEET " + std::to_string(sheet) + "\r\n\f";
  RenderOptions letter = Pdf(Paper::Letter);
  const std::string pdf = Render(fed, letter, "long_job.pdf");
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           3000\n"),
            std::string::npos);
  EXPECT_NE(CommandOutput("pdftotext -f 3000 -l 3000 '" + pdf + "' -").find("SHEET 3000"),
            std::string::npos);
  // Disk inserts at their pitch of 5 2/3 inch: 68 lines of 1/12 inch (ESC 3 18) each.
  std::string box =
      "\x1b"
      "3\x12";
  for (int insert = 1; insert <= 2100; ++insert) {
    for (int line = 0; line < 68; ++line) box += "INSERT " + std::to_string(insert) + "\r\n";
  }
  letter.stock = 6;
  const std::string inserts = Render(box, letter, "long_box.pdf");
  EXPECT_NE(CommandOutput("pdfinfo '" + inserts + "'").find("Pages:           2100\n"),
            std::string::npos);
}

// A job that needs more paper than any printer holds is a failure, and nothing is written.
TEST(RenderJob, AJobPastTheEndOfThePaperIsAFailureThatWritesNothing) {
  // ESC 3 255 feeds 255/216 inch a line: a million inches in some 850,000 lines.
  const std::string stream =
      "\x1b"
      "3\xff" +
      std::string(850'000, '\n') + "LAST LINE\r\n";
  const std::string path = testing::ScratchDirectory("vprinter_past_paper") + "/past.pdf";
  try {
    RenderJob(stream, Pdf(Paper::Letter), path);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 25);
    EXPECT_NE(std::string(failure.what()).find("inches of paper"), std::string::npos)
        << failure.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quillmark
