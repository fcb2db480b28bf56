/*
 * Reads, checks, finds and saves the small text file that holds one printer's calibration, and
 * merges it into the render options. FindCalibration and SaveCalibration both get the file's place
 * from CalibrationPath, so a name it refuses can be neither read nor written. ReadCalibration and
 * CalibrationText are two sides of one format and must change together. Problems in reading come
 * back as text for the user, while failures in saving are thrown.
 */
#include "platform/printer/printer_calibration.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/machine/dos_error.h"
#include "platform/machine/environment.h"
#include "platform/printer/setting_lines.h"
#include "platform/text/decimal_number.h"

namespace quillmark {
namespace {

std::optional<double> Within(std::string_view text, double low, double high) {
  text = Trimmed(text);
  const std::optional<double> number = DecimalNumber(text);
  // Both limits are themselves allowed: a scale of 1.1 passes, 1.11 does not.
  if (!number || *number < low || *number > high) return std::nullopt;
  return number;
}

// Reads the value of one line into `calibration`; false when it is not one.
bool ReadLine(std::string_view key, std::string_view value, PrinterCalibration& calibration) {
  if (key == "offset") {
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    const auto x = Within(value.substr(0, comma), -kMaxOffset, kMaxOffset);
    const auto y = Within(value.substr(comma + 1), -kMaxOffset, kMaxOffset);
    // Both parts are checked before either is stored, so a bad pair changes nothing.
    if (!x || !y) return false;
    calibration.offsetX = *x;
    calibration.offsetY = *y;
    return true;
  }
  // Whatever is neither offset nor scale is taken as rotation here, which holds because
  // ReadCalibration has turned away other keys.
  const bool scale = key == "scale";
  const auto number =
      scale ? Within(value, kMinScale, kMaxScale) : Within(value, -kMaxRotation, kMaxRotation);
  if (!number) return false;
  (scale ? calibration.scale : calibration.rotation) = *number;
  return true;
}

std::string Number(double number) {
  return DecimalText(number);
}

}  // namespace

CalibrationReading ReadCalibration(const std::string& text) {
  PrinterCalibration calibration;
  std::string seen;
  for (const SettingLine& line : SettingLines(text)) {
    const std::string& key = line.key;
    const std::string where = "line " + std::to_string(line.number) + ": ";
    // A line without a value is refused here too, which makes it sound to dereference line.value
    // further down.
    if (!line.value || (key != "offset" && key != "scale" && key != "rotation"))
      return {std::nullopt, where + "unknown key '" + key + "'"};
    // The keys are kept between spaces, as in " offset  scale ", so that the search matches whole
    // keys only.
    if (seen.find(" " + key + " ") != std::string::npos)
      return {std::nullopt, where + "'" + key + "' twice"};
    seen += " " + key + " ";
    if (!ReadLine(key, *line.value, calibration))
      return {std::nullopt, where + "bad " + key + " '" + *line.value + "'"};
  }
  return {calibration, {}};
}

std::string CalibrationText(const PrinterCalibration& c) {
  return "offset = " + Number(c.offsetX) + "," + Number(c.offsetY) +
         "\nscale = " + Number(c.scale) + "\nrotation = " + Number(c.rotation) + "\n";
}

std::optional<std::string> CalibrationPath(const std::vector<std::string>& environment,
                                           const std::string& name) {
  // Without '/' and without a leading '.', a name cannot lead out of the printers folder.
  const bool word =
      !name.empty() && name[0] != '.' &&
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_") ==
          std::string::npos;
  if (!word) return std::nullopt;
  const std::optional<std::string> config =
      UserBaseDirectory(environment, "XDG_CONFIG_HOME", ".config");
  if (!config) return std::nullopt;
  return *config + "/quillmark/printers/" + name;
}

CalibrationReading FindCalibration(const std::vector<std::string>& environment,
                                   const std::string& name) {
  const std::optional<std::string> path = CalibrationPath(environment, name);
  if (!path) return {std::nullopt, "'" + name + "' is not a printer's name"};
  std::ifstream file(*path, std::ios::binary);
  if (!file)
    return {std::nullopt, "no calibrated printer called '" + name + "' (no " + *path +
                              "; make it with quillmark-render --calibrate " + name + ")"};
  std::ostringstream text;
  text << file.rdbuf();
  CalibrationReading reading = ReadCalibration(text.str());
  if (!reading.calibration) reading.problem = *path + ": " + reading.problem;
  return reading;
}

void SaveCalibration(const std::vector<std::string>& environment, const std::string& name,
                     const PrinterCalibration& calibration) {
  const std::optional<std::string> path = CalibrationPath(environment, name);
  // No system call has failed at this point, so the error number is supplied by hand.
  if (!path) ThrowHostError(EINVAL, name);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), error);
  if (error) ThrowHostError(error.value(), *path);
  // Written beside and renamed over, so that a failed write never leaves half a file.
  const std::string part = *path + ".new";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) ThrowHostError(errno, part);
  const std::string text = CalibrationText(calibration);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved at once, because fclose may overwrite errno.
  const int writeError = errno;
  // fclose comes first in the test so that the file is closed in either case. It also writes out
  // what is still buffered, so a full disk may show only here.
  if (std::fclose(file) != 0 || !written) {
    std::remove(part.c_str());
    ThrowHostError(written ? errno : writeError, part);
  }
  // The new file lies in the same folder, so the rename replaces the old one in a single step, and
  // a reader finds either the old text or the new.
  if (std::rename(part.c_str(), path->c_str()) != 0) ThrowHostError(errno, *path);
}

void AddCalibration(const PrinterCalibration& calibration, RenderOptions& options) {
  options.offsetX += calibration.offsetX;
  options.offsetY += calibration.offsetY;
  // Scales are factors: a page scale of 0.5 with a calibration of 1.02 gives 0.51, and the default
  // of 1 changes nothing.
  options.scale *= calibration.scale;
  options.rotation += calibration.rotation;
}

}  // namespace quillmark
