/*
 * Checks through the file's attributes that the configuration exists, then either reads it into
 * the caller's settings or shows two windows and reports it missing, leaving the settings
 * untouched.
 */
#include "config/load_configuration.h"

#include "device_queries/file_attributes.h"
#include "ui/colours.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

using namespace colours;

constexpr Frame kShadowedFrame{FrameStyle::Single, Shadow::BelowLeft};

void ShowMissingFile(Console& console, const std::string& path) {
  ErrorTone(console);
  DrawWindow(console, {17, 5, 19, 74}, kShadowedFrame, {kYellow, kRed}, "");
  PrintAt(console, {18, 0}, {kYellow, kRed}, path + " does not exist! Refer to documentation.");
  DrawWindow(console, {20, 25, 22, 55}, kShadowedFrame, {kYellow, kBlue}, "");
  ScrollingPrompt(console, 21, 0, {kYellow, kBlue}, " Any key to continue...  ");
}

}  // namespace

ConfigStatus LoadConfiguration(Console& console, Dos& dos, const DosFiles& files,
                               Settings& settings, const std::string& homeDir,
                               const std::string& configName) {
  // The parts are joined as they stand, so homeDir must be empty or already end in a backslash.
  const std::string path = homeDir + configName;
  // Tests that the optional holds a value, so a plain file whose attribute byte is 0 still counts
  // as present.
  if (FileAttributes(dos, path)) {
    ReadConfiguration(files, path, settings);
    return ConfigStatus::Read;
  }
  ShowMissingFile(console, path);
  return ConfigStatus::Missing;
}

}  // namespace quillmark
