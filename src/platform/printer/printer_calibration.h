#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/printer/render_options.h"

namespace quillmark {

// How a printer misplaces what it prints, measured on its calibration page and undone on
// every sheet it prints: everything moved right and down by the offset (inches), drawn the
// scale larger and turned the rotation clockwise (degrees).
struct PrinterCalibration {
  double offsetX = 0;
  double offsetY = 0;
  double scale = 1;
  double rotation = 0;
};

// The limits a calibration keeps to: a printer that errs more needs mending, not correcting.
constexpr double kMaxOffset = 2;  // inches either way
constexpr double kMinScale = 0.9;
constexpr double kMaxScale = 1.1;
constexpr double kMaxRotation = 1;  // degree either way

// A calibration read, or what is wrong with it.
struct CalibrationReading {
  std::optional<PrinterCalibration> calibration;
  std::string problem;
};

// Reads a calibration file: lines "offset = X,Y" (inches), "scale = S", "rotation = D", each at
// most once, within the limits; a missing line leaves its part at no correction.
CalibrationReading ReadCalibration(const std::string& text);
// The lines ReadCalibration reads back as `calibration`.
std::string CalibrationText(const PrinterCalibration& calibration);

// The file of the printer `name`: $XDG_CONFIG_HOME/quillmark/printers/NAME (XDG_CONFIG_HOME
// defaulting to $HOME/.config); nothing without either, or for a name that is not one word of
// letters, digits, '.', '-' and '_'.
std::optional<std::string> CalibrationPath(const std::vector<std::string>& environment,
                                           const std::string& name);

// The calibration of the printer `name`, or what is wrong: no such printer, a file that is not
// sound.
CalibrationReading FindCalibration(const std::vector<std::string>& environment,
                                   const std::string& name);

// Writes the printer's calibration, making its folder. Throws Failure when it cannot.
void SaveCalibration(const std::vector<std::string>& environment, const std::string& name,
                     const PrinterCalibration& calibration);

// `options` with the calibration added to its own placing: offsets and rotations add up,
// scales multiply.
void AddCalibration(const PrinterCalibration& calibration, RenderOptions& options);

}  // namespace quillmark
