#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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
#include "records/catalogue.h"
#include "records/settings.h"
#include "support/golden.h"
#include "support/scripted_machine.h"
#include "ui/console.h"

namespace quillmark {
namespace {

// The demo as a user meets it: the floppy demo/make-floppy.sh makes is drive A, and the
// demo home's QUILMARK.CFG gives the codes and the tagline. Read Drive catalogues the floppy
// and one copy of its label set is printed, on each stock in turn, by the virtual printer.
class DemoLabelRender : public testing::DemoFloppy {
 protected:
  void SetUp() override {
    DemoFloppy::SetUp();
    ReadDemo();
  }

  // One copy of the demo's label set on `stock`, rendered by the virtual printer as `name`.
  std::string Render(int stock, OutputFormat format, const std::string& name) {
    Settings stockSettings = settings;
    stockSettings.labelSize = stock;
    Catalogue copy = catalogue;  // the narrow stocks cut the disk comments in the catalogue
    CutDiskCommentsToStock(copy.disk, stockSettings);
    const std::string stream =
        RenderLabelCopy(copy, stockSettings, CountLabels(copy, stockSettings));
    RenderOptions options;
    options.format = format;
    options.paper = format == OutputFormat::Png ? Paper::Continuous : Paper::Letter;
    options.dpi = 100;
    const std::string path = directory + "/" + name;
    RenderJob(stream, options, path);
    return path;
  }
};

constexpr int kStocks[] = {1, 3, 5, 6};

TEST_F(DemoLabelRender, EachStockMatchesItsGoldenPreview) {
  for (const int stock : kStocks) {
    SCOPED_TRACE("stock " + std::to_string(stock));
    const std::string name = "demo_stock" + std::to_string(stock) + ".png";
    testing::ExpectGoldenPng(name, Render(stock, OutputFormat::Png, name));
  }
}

TEST_F(DemoLabelRender, EachStockPrintsTheFileNamesInLabelOrder) {
  // Every entry Read Drive found, the hidden SECRET.DAT and the volume label among them.
  const std::vector<std::string> order = {
      "AUTOEXEC.BAT", "BUDGET.WK1", "CHESS.EXE",    "CONFIG.SYS", "GAMES",        "LETTER.DOC",
      "MASTER.LST",   "OLD",        "QUARTE~1.TXT", "README.TXT", "SAMPLE D.ISK", "SAVES",
      "SECRET.DAT",   "SLOT1.SAV",  "TETRIS.EXE",   "WORK"};
  for (const int stock : kStocks) {
    SCOPED_TRACE("stock " + std::to_string(stock));
    const std::string pdf =
        Render(stock, OutputFormat::Pdf, "demo_stock" + std::to_string(stock) + ".pdf");
    testing::ExpectPdfTextInOrder(pdf, order);
  }
}

}  // namespace
}  // namespace quillmark
