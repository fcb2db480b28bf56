#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/demo_floppy.h"
#include "app/failure_handler.h"
#include "catalogue/read_drive.h"
#include "config/configuration_file.h"
#include "drawing/drawing_test_tools.h"
#include "drawing/render_job.h"
#include "labels/label_geometry.h"
#include "labels/label_job.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/disk/host_tree.h"
#include "platform/printer/sheet_template.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "support/golden.h"
#include "support/scripted_machine.h"
#include "ui/console.h"

namespace quillmark {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kSlack = 0.01;  // inch: rounding of the cells to the printer's units

// A word of a PDF on its page (counted from 0), in points from the page's top left corner.
struct PageWord {
  std::size_t page;
  testing::WordBox box;
};
struct PdfPage {
  double width;
  double height;
};

// The pages of a PDF and its words, as `pdftotext -bbox` lists them.
std::pair<std::vector<PdfPage>, std::vector<PageWord>> PagesAndWords(const std::string& pdf) {
  std::istringstream xml(testing::CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
  std::vector<PdfPage> pages;
  std::vector<PageWord> words;
  for (std::string line; std::getline(xml, line);) {
    PdfPage page;
    if (std::sscanf(line.c_str(), " <page width=\"%lf\" height=\"%lf\"", &page.width,
                    &page.height) == 2) {
      pages.push_back(page);
      continue;
    }
    const std::optional<testing::WordBox> word = testing::WordBoxOf(line);
    if (word && !pages.empty()) words.push_back({pages.size() - 1, *word});
  }
  return {pages, words};
}

// The shipped templates of `kind`, read from the source tree's sheets/ folder.
std::vector<SheetTemplate> ShippedTemplates(PaperKind kind = PaperKind::Sheet) {
  std::vector<SheetTemplate> sheets;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QM_SOURCE_DIR) + "/sheets")) {
    if (entry.path().extension() != ".sheet") continue;
    std::ifstream file(entry.path());
    std::ostringstream text;
    text << file.rdbuf();
    const SheetReading reading = ReadSheetTemplate(text.str());
    EXPECT_TRUE(reading.sheet) << entry.path() << ": " << reading.problem;
    const bool ofKind =
        reading.sheet && (kind == PaperKind::Sheet) == (reading.sheet->kind == PaperKind::Sheet);
    if (ofKind) sheets.push_back(*reading.sheet);
  }
  std::ranges::sort(sheets, {}, &SheetTemplate::name);
  return sheets;
}

// The cell (counted from 0 over all sheets) that holds the word, or -1 when none holds all of it.
int CellOf(const SheetTemplate& sheet, const PageWord& word, double offsetX, double offsetY) {
  for (int cell = 0; cell < sheet.CellsPerSheet(); ++cell) {
    const double left = sheet.left + offsetX + (cell % sheet.columns) * sheet.pitchAcross;
    const double top = sheet.top + offsetY + (cell / sheet.columns) * sheet.pitchDown;
    if (word.box.xMin / kPointsPerInch >= left - kSlack &&
        word.box.xMax / kPointsPerInch <= left + sheet.labelWidth + kSlack &&
        word.box.yMin / kPointsPerInch >= top - kSlack &&
        word.box.yMax / kPointsPerInch <= top + sheet.labelHeight + kSlack) {
      return static_cast<int>(word.page) * sheet.CellsPerSheet() + cell;
    }
  }
  return -1;
}

// The demo floppy's first files, one label a copy on every stock, printed with the shipped
// configuration onto each shipped sheet: each copy's tagline names it ("COPY7"), so each
// label is known by its tagline.
class LabelSheets : public testing::DemoFloppy {
 protected:
  void SetUp() override {
    DemoFloppy::SetUp();
    ReadDemo();
    catalogue.count = 3;
  }

  // `copies` copies of the label set on `labelSize`, each with its tagline.
  std::string Stream(int labelSize, int copies) {
    Settings stock = settings;
    stock.labelSize = labelSize;
    Catalogue copy = catalogue;
    CutDiskCommentsToStock(copy.disk, stock);
    std::string stream;
    for (int n = 1; n <= copies; ++n) {
      stock.tagline = "COPY" + std::to_string(n);
      stream += RenderLabelCopy(copy, stock, CountLabels(copy, stock));
    }
    return stream;
  }

  // `copies` copies on `stock`, drawn onto a roll of labels as a PDF or PNG.
  std::string PrintOnRoll(const SheetTemplate& roll, int stock, int copies, OutputFormat format) {
    RenderOptions options;
    options.format = format;
    options.stock = stock;
    const std::string file = directory + "/" + roll.name + "-" + std::to_string(stock) + "." +
                             std::string(FormatName(format));
    const std::vector<std::string> reports = RenderJob(Stream(stock, copies), options, file, roll);
    EXPECT_TRUE(reports.empty()) << reports.front();
    return file;
  }

  // `copies` copies on the sheet's stock, drawn onto it with `start` and `offset`.
  std::string Print(const SheetTemplate& sheet, int copies, const std::string& name, int start = 0,
                    double offsetX = 0, double offsetY = 0) {
    const std::string stream = Stream(sheet.stock, copies);
    RenderOptions options;
    options.paper = PaperNamed(sheet.paperName).value_or(Paper::Letter);
    options.start = start;
    options.offsetX = offsetX;
    options.offsetY = offsetY;
    const std::string pdf = directory + "/" + name + ".pdf";
    const std::vector<std::string> reports = RenderJob(stream, options, pdf, sheet);
    EXPECT_TRUE(reports.empty()) << reports.front();
    return pdf;
  }
};

// For each copy's tagline, the cell it lies in; -1 where a word lies outside every cell, -3
// where the cells hold different numbers of words (the copies differ only in their taglines).
std::vector<int> CellsOfCopies(const SheetTemplate& sheet, const std::vector<PageWord>& words,
                               int copies, double offsetX = 0, double offsetY = 0) {
  std::vector<int> cells(static_cast<std::size_t>(copies), -2);
  std::map<int, int> wordsInCell;
  for (const PageWord& word : words) {
    const int cell = CellOf(sheet, word, offsetX, offsetY);
    if (cell < 0) return {-1};
    ++wordsInCell[cell];
    if (word.box.text.starts_with("COPY")) {
      const int copy = std::stoi(word.box.text.substr(4));
      if (copy >= 1 && copy <= copies) cells[static_cast<std::size_t>(copy - 1)] = cell;
    }
  }
  for (const auto& [cell, count] : wordsInCell) {
    if (count != wordsInCell.begin()->second) return {-3};
  }
  return cells;
}

// The words by page, line and column.
void ReadingOrder(std::vector<PageWord>& words) {
  std::ranges::sort(words, [](const PageWord& a, const PageWord& b) {
    const auto key = [](const PageWord& w) {
      return std::tuple(w.page, std::lround(w.box.yMin), w.box.xMin);
    };
    return key(a) < key(b);
  });
}

TEST_F(LabelSheets, EachShippedSheetTakesTheLabelsInOrderEachInsideItsCell) {
  const std::vector<SheetTemplate> sheets = ShippedTemplates();
  ASSERT_GE(sheets.size(), 8u);
  for (const SheetTemplate& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    const int copies = sheet.CellsPerSheet() + 1;  // onto a second sheet
    const auto [pages, words] = PagesAndWords(Print(sheet, copies, sheet.name));
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& page : pages) {
      EXPECT_NEAR(page.width / kPointsPerInch, sheet.paperWidth, kSlack);
      EXPECT_NEAR(page.height / kPointsPerInch, sheet.paperHeight, kSlack);
    }
    std::vector<int> inOrder(static_cast<std::size_t>(copies));
    for (int n = 0; n < copies; ++n) inOrder[static_cast<std::size_t>(n)] = n;
    EXPECT_EQ(CellsOfCopies(sheet, words, copies), inOrder);
  }
}

TEST_F(LabelSheets, StartSkipsCellsAndOffsetMovesEveryCell) {
  for (const SheetTemplate& sheet : ShippedTemplates()) {
    SCOPED_TRACE(sheet.name);
    const int start = sheet.CellsPerSheet() - 1;  // one cell left on the used sheet
    const auto [started, startedWords] = PagesAndWords(Print(sheet, 2, sheet.name, start));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(CellsOfCopies(sheet, startedWords, 2), (std::vector<int>{start, start + 1}));

    constexpr double kRight = 0.1;        // inch
    constexpr double kDown = 2.0 / 25.4;  // 2 mm
    auto [moved, movedWords] =
        PagesAndWords(Print(sheet, 2, sheet.name + "_moved", 0, kRight, kDown));
    auto [plain, plainWords] = PagesAndWords(Print(sheet, 2, sheet.name + "_plain"));
    EXPECT_EQ(CellsOfCopies(sheet, movedWords, 2, kRight, kDown), (std::vector<int>{0, 1}));
    ASSERT_EQ(movedWords.size(), plainWords.size());
    ReadingOrder(movedWords);
    ReadingOrder(plainWords);
    for (std::size_t i = 0; i < plainWords.size(); ++i) {
      EXPECT_NEAR((movedWords[i].box.xMin - plainWords[i].box.xMin) / kPointsPerInch, kRight,
                  0.002);
      EXPECT_NEAR((movedWords[i].box.yMin - plainWords[i].box.yMin) / kPointsPerInch, kDown, 0.002);
    }
  }
}

TEST_F(LabelSheets, EachShippedRollTakesEveryStockItNamesOneLabelAPageInsideIt) {
  const std::vector<SheetTemplate> rolls = ShippedTemplates(PaperKind::Roll);
  ASSERT_GE(rolls.size(), 10u);
  for (const SheetTemplate& roll : rolls) {
    for (const int stock : roll.stocks) {
      SCOPED_TRACE(roll.name + " with stock " + std::to_string(stock));
      const SheetTemplate laid = ForStock(roll, stock);
      EXPECT_EQ(laid.stock, stock);
      const auto [pages, words] = PagesAndWords(PrintOnRoll(roll, stock, 2, OutputFormat::Pdf));
      ASSERT_EQ(pages.size(), 2u);
      for (const PdfPage& page : pages) {
        EXPECT_NEAR(page.width / kPointsPerInch, laid.paperWidth, kSlack);
        EXPECT_NEAR(page.height / kPointsPerInch, laid.paperHeight, kSlack);
      }
      // The page is the label: each copy on a page of its own, every word inside what the
      // printer prints of it.
      for (const PageWord& word : words) {
        SCOPED_TRACE(word.box.text);
        EXPECT_GE(word.box.xMin / kPointsPerInch, laid.marginLeft - kSlack);
        EXPECT_LE(word.box.xMax / kPointsPerInch, laid.paperWidth - laid.marginRight + kSlack);
        EXPECT_GE(word.box.yMin / kPointsPerInch, laid.marginTop - kSlack);
        EXPECT_LE(word.box.yMax / kPointsPerInch, laid.paperHeight - laid.marginBottom + kSlack);
        if (word.box.text.starts_with("COPY")) {
          EXPECT_EQ(word.box.text, "COPY" + std::to_string(word.page + 1));
        }
      }
      // A label that is turned reads down the page: its longer words are taller than wide.
      const StockLabel label = StockLabelSize(stock);
      EXPECT_EQ(laid.turned, label.width > laid.paperWidth + kSlack);
      for (const PageWord& word : words) {
        if (word.box.text.size() < 4) continue;
        const bool upright = word.box.xMax - word.box.xMin > word.box.yMax - word.box.yMin;
        EXPECT_EQ(upright, !laid.turned) << word.box.text;
      }
    }
  }
}

TEST_F(LabelSheets, ARollsPictureIsOneBitADotAtItsPrintersResolutionEachLabelInItsOwn) {
  for (const SheetTemplate& roll : ShippedTemplates(PaperKind::Roll)) {
    SCOPED_TRACE(roll.name);
    const SheetTemplate laid = ForStock(roll, roll.stock);
    const std::string png = PrintOnRoll(roll, roll.stock, 2, OutputFormat::Png);
    // The PNG header's bit depth (byte 24): one bit a pixel, nothing grey.
    const std::string bytes = testing::HostFileBytes(png);
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(bytes[24], 1);
    const testing::PngImage picture = testing::LoadPng(png);
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    const int labelWidth = static_cast<int>(std::lround(laid.paperWidth * roll.resolution));
    const int labelHeight = static_cast<int>(std::lround(laid.paperHeight * roll.resolution));
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), labelWidth);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), 2 * labelHeight);
    // Each label holds ink, and no row of ink runs from one label into the next.
    for (int label = 0; label < 2; ++label) {
      int inked = 0;
      for (int y = label * labelHeight; y < (label + 1) * labelHeight; ++y) {
        inked += testing::RowInk(picture.get(), y).first >= 0;
      }
      EXPECT_GT(inked, 0) << "label " << label + 1;
    }
    EXPECT_LT(testing::RowInk(picture.get(), labelHeight - 1).first, 0);
  }
}

// A picture too tall for cairo's images, read with libpng as a grey byte a pixel; no pixels
// when it cannot be read.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;

  bool RowHoldsInk(int y) const {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    return std::any_of(row, row + width, [](unsigned char grey) { return grey < 128; });
  }
};
GreyPicture LoadGreyPng(const std::string& path) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  return {static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
}

// A roll's picture is drawn a band at a time, so that a long job is one picture however many
// labels it holds: 40 DYMO 30252 labels of 3 1/2 inches at 300 dots an inch are 42,000 rows,
// more than one of cairo's images can hold.
TEST_F(LabelSheets, ALongRollIsOnePictureOfEveryLabel) {
  const std::vector<SheetTemplate> rolls = ShippedTemplates(PaperKind::Roll);
  const auto roll = std::find_if(rolls.begin(), rolls.end(),
                                 [](const SheetTemplate& r) { return r.name == "dymo-30252"; });
  ASSERT_NE(roll, rolls.end());
  constexpr int kLabels = 40;
  constexpr int kLabelHeight = 1050;  // 3 1/2 inches
  const GreyPicture picture =
      LoadGreyPng(PrintOnRoll(*roll, roll->stock, kLabels, OutputFormat::Png));
  ASSERT_FALSE(picture.pixels.empty());
  EXPECT_EQ(picture.width, 338);  // 1 1/8 inches
  ASSERT_EQ(picture.height, kLabels * kLabelHeight);
  for (const int label : {0, kLabels - 1}) {
    SCOPED_TRACE(label + 1);
    int inked = 0;
    for (int y = label * kLabelHeight; y < (label + 1) * kLabelHeight; ++y) {
      inked += picture.RowHoldsInk(y);
    }
    EXPECT_GT(inked, 0);
    EXPECT_FALSE(picture.RowHoldsInk((label + 1) * kLabelHeight - 1));
  }
}

}  // namespace
}  // namespace quillmark
