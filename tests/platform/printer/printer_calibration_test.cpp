/*
 * Tests how a printer's calibration travels between text, a file per printer under the user's
 * configuration folder, and the options a page is rendered with. CalibrationText and
 * ReadCalibration are checked as inverses, SaveCalibration and FindCalibration as a pair sharing
 * one path, and AddCalibration as the step that merges the result into RenderOptions.
 */
#include "platform/printer/printer_calibration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk/host_tree.h"
#include "support/golden.h"

namespace quillmark {
namespace {

TEST(ReadCalibration, ReadsWhatCalibrationTextWritesAndRefusesWhatIsOutOfBounds) {
  const PrinterCalibration sound{0.05, -0.125, 1.0125, -0.4};
  const CalibrationReading back = ReadCalibration(CalibrationText(sound));
  ASSERT_TRUE(back.calibration) << back.problem;
  // Exact comparison is deliberate here: the text must carry enough digits for each number to read
  // back as the same double.
  EXPECT_EQ(back.calibration->offsetX, 0.05);
  EXPECT_EQ(back.calibration->offsetY, -0.125);
  EXPECT_EQ(back.calibration->scale, 1.0125);
  EXPECT_EQ(back.calibration->rotation, -0.4);
  // Comments and blank lines alone are a valid calibration, with the scale left at 1.
  EXPECT_EQ(ReadCalibration("# nothing yet\n\n").calibration->scale, 1);

  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"offset = 0.1\n", "line 1: bad offset '0.1'"},
      {"offset = 3,0\n", "line 1: bad offset '3,0'"},
      {"offset = 0,x\n", "line 1: bad offset '0,x'"},
      {"scale = 1.2\n", "line 1: bad scale '1.2'"},
      {"scale = nan\n", "line 1: bad scale 'nan'"},
      {"\nrotation = 1.5\n", "line 2: bad rotation '1.5'"},
      {"rotation = 0\nrotation = 0\n", "line 2: 'rotation' twice"},
      {"colour = red\n", "line 1: unknown key 'colour'"},
      {"scale\n", "line 1: unknown key 'scale'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CalibrationReading reading = ReadCalibration(c.text);
    EXPECT_FALSE(reading.calibration);
    EXPECT_EQ(reading.problem, c.problem);
  }
}

TEST(FindCalibration, ASavedCalibrationIsFoundByItsPrintersName) {
  const std::string dir = testing::ScratchDirectory("printer_calibration");
  // Both variables are set to show that XDG_CONFIG_HOME wins; HOME alone leads to its .config
  // folder.
  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + dir, "HOME=/nonexistent"};
  EXPECT_EQ(CalibrationPath(environment, "laser"), dir + "/quillmark/printers/laser");
  EXPECT_EQ(CalibrationPath({"HOME=/home/ann"}, "laser"),
            "/home/ann/.config/quillmark/printers/laser");
  for (const char* bad : {"", "../laser", "a/b", ".hidden", "two words"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CalibrationPath(environment, bad), std::nullopt);
  }

  // This lookup has to come before the save below, which creates the very file it expects to be
  // absent.
  const CalibrationReading missing = FindCalibration(environment, "laser");
  EXPECT_FALSE(missing.calibration);
  EXPECT_NE(missing.problem.find("no calibrated printer called 'laser'"), std::string::npos);

  SaveCalibration(environment, "laser", {0.02, 0.03, 0.99, 0.25});
  EXPECT_EQ(testing::HostFileBytes(dir + "/quillmark/printers/laser"),
            "offset = 0.02,0.03\nscale = 0.99\nrotation = 0.25\n");
  const CalibrationReading found = FindCalibration(environment, "laser");
  ASSERT_TRUE(found.calibration) << found.problem;
  EXPECT_EQ(found.calibration->scale, 0.99);

  // An output stream does not create folders, so the path is made first; folders already there are
  // left alone.
  std::filesystem::create_directories(dir + "/quillmark/printers");
  std::ofstream(dir + "/quillmark/printers/broken") << "scale = 2\n";
  EXPECT_EQ(FindCalibration(environment, "broken").problem,
            dir + "/quillmark/printers/broken: line 1: bad scale '2'");
}

TEST(AddCalibration, OffsetsAndRotationsAddScalesMultiply) {
  RenderOptions options;
  options.offsetX = 0.1;
  options.scale = 1.02;
  // Scales multiply to 1.02 * 0.98 = 0.9996, while the offsets add to 0.1 + 0.05 = 0.15, a sum
  // that binary rounding makes slightly inexact, hence the tolerant comparisons.
  AddCalibration({0.05, -0.1, 0.98, 0.5}, options);
  EXPECT_DOUBLE_EQ(options.offsetX, 0.15);
  EXPECT_DOUBLE_EQ(options.offsetY, -0.1);
  EXPECT_DOUBLE_EQ(options.scale, 1.02 * 0.98);
  EXPECT_DOUBLE_EQ(options.rotation, 0.5);
}

}  // namespace
}  // namespace quillmark
