#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_floppy.h"
#include "app/failure_handler.h"
#include "catalogue/read_drive.h"
#include "config/configuration_file.h"
#include "config/printer_code.h"
#include "drawing/drawing_test_tools.h"
#include "labels/label_geometry.h"
#include "labels/label_job.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/printer/render_tool.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "support/golden.h"
#include "support/scripted_machine.h"
#include "ui/console.h"

namespace quillmark {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kTolerance = 0.02;  // inch

// Where each stock's labels repeat on their backing: the label and the gap to the next, and for
// the sleeve and the insert the distance from one cut line to the next.
struct StockPitch {
  int stock;
  double inches;
};
constexpr StockPitch kPitches[] = {{1, 1.0}, {2, 1.5},           {3, 3.0},
                                   {4, 2.0}, {5, 3.0 + 2.0 / 3}, {6, 5.0 + 2.0 / 3}};

// A 24-pin printer spaces ESC 3 n in 1/180 inch: the configuration editor's hint for it.
constexpr char kLineSet24Pin[] = "027051015";

// The shipped configurations, each printing the demo floppy's label set twice on every stock
// through the virtual printer (a run of quillmark-render, as a pdf: port makes) on continuous
// paper, as the user of each printer sets it up.
class TrueSize : public testing::DemoFloppy {
 protected:
  // Two copies of the label set on `stock`, drawn as a PDF; the labels one copy takes.
  std::pair<std::string, int> Print(const std::string& config, int stock, int pins) {
    settings = Settings{};
    catalogue = Catalogue{};
    ReadConfiguration(files, "H:\\" + config, settings);
    if (pins == 24) {
      settings.codeBytes[static_cast<std::size_t>(PrinterCodeId::LineSet)] =
          CodeToBytes(kLineSet24Pin);
    }
    settings.labelSize = stock;
    settings.volumePrompt = false;  // the volume name as the floppy holds it
    ReadDrive(console, catalogue, settings, {dos, files, failures, machine.Today()});
    CutDiskCommentsToStock(catalogue.disk, settings);
    const int labels = CountLabels(catalogue, settings);
    const std::string copy = RenderLabelCopy(catalogue, settings, labels);
    RenderOptions options;
    options.paper = Paper::Continuous;
    options.pins = pins;
    const std::string pdf = directory + "/" + config + "_" + std::to_string(stock) + "_" +
                            std::to_string(pins) + ".pdf";
    RenderOnTool(testing::RenderTool(), copy + copy, options, pdf);
    return {pdf, labels};
  }
};

std::vector<std::string> ShippedConfigurations() {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QM_SOURCE_DIR) + "/demo/home")) {
    if (entry.path().extension() == ".CFG") names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// The distance in inches from the top of the first copy to the top of the second: the two
// copies print the same words, the second wholly below the first.
double CopyDistance(const std::string& pdf) {
  std::vector<testing::WordBox> words = testing::WordBoxes(pdf);
  std::ranges::sort(words, {}, &testing::WordBox::yMin);
  if (words.size() < 2 || words.size() % 2 != 0) return 0;
  return (words[words.size() / 2].yMin - words.front().yMin) / kPointsPerInch;
}

TEST_F(TrueSize, EveryShippedConfigurationPrintsEachStockAtItsPitch) {
  const std::vector<std::string> configs = ShippedConfigurations();
  ASSERT_FALSE(configs.empty());
  for (const std::string& config : configs) {
    for (const int pins : {9, 24}) {
      for (const StockPitch& pitch : kPitches) {
        SCOPED_TRACE(config + ", stock " + std::to_string(pitch.stock) + ", " +
                     std::to_string(pins) + " pins");
        const auto [pdf, labels] = Print(config, pitch.stock, pins);
        EXPECT_NEAR(CopyDistance(pdf), labels * pitch.inches, kTolerance);
      }
    }
  }
}

}  // namespace
}  // namespace quillmark
