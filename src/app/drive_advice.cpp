/*
 * Gathers a line for each prompted drive that MissingDriveAdvice answers, in prompt order; the
 * result may be empty.
 */
#include "app/drive_advice.h"

namespace quillmark {

std::vector<std::string> DriveAdvice(const App& app) {
  std::vector<std::string> lines;
  for (const char drive : app.failures.promptedDrives()) {
    if (auto advice = MissingDriveAdvice(app.drives, drive)) lines.push_back(std::move(*advice));
  }
  return lines;
}

}  // namespace quillmark
