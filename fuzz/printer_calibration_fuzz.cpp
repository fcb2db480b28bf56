// A printer's calibration file's bytes in: read, and a calibration read written and read back
// the same. Nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/printer/printer_calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quillmark::CalibrationReading reading =
      quillmark::ReadCalibration(std::string(reinterpret_cast<const char*>(data), size));
  if (!reading.calibration) return 0;
  const quillmark::CalibrationReading again =
      quillmark::ReadCalibration(quillmark::CalibrationText(*reading.calibration));
  if (!again.calibration || again.calibration->scale != reading.calibration->scale ||
      again.calibration->offsetX != reading.calibration->offsetX)
    std::abort();
  return 0;
}
