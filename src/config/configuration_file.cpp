#include "config/configuration_file.h"

#include "config/config_item_reader.h"
#include "config/numeric_value.h"
#include "config/printer_code.h"
#include "platform/machine/failure.h"
#include "platform/text/blanks.h"

namespace quillmark {
namespace {

constexpr char kVersion[] = "4.8";
constexpr char kLineEnd[] = "\r\n";
constexpr std::string_view kOldestVolumePrompt = "Y";  // the oldest files always asked
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A number read from a file that lies outside its range is used as the first choice, so the
// label geometry never sees a stock or a layout it does not have.
int InRangeOrFirst(int value, int last) {
  return value >= 1 && value <= last ? value : 1;
}

// A drive line edited by hand may hold blanks after the letter ("A  "): the drive is its
// first non-blank character, so that every path built from it names a drive.
std::string DriveLetterOf(std::string_view item) {
  return Trimmed(item).substr(0, 1);
}

}  // namespace

bool VolumePromptAsks(std::string_view text) {
  return text == "Y";
}

Settings ParseConfiguration(std::string_view fileBytes, const Settings& previous) {
  Settings settings = previous;
  // An editor on the host may have saved the file as UTF-8 with a byte-order mark; read as
  // text, it would make the version line the drive and shift every line after it by one.
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) fileBytes.remove_prefix(kUtf8ByteOrderMark.size());
  ConfigItemReader file(fileBytes);
  const std::string version = file.ReadItem();
  const double versionNumber = NumericValue(version);
  // The oldest files have no version and no volume prompt line: they begin with the drive.
  if (versionNumber > 0) {
    settings.volumePromptText = file.ReadItem();
    settings.driveLetter = DriveLetterOf(file.ReadItem());
  } else {
    settings.driveLetter = DriveLetterOf(version);
    settings.volumePromptText = std::string(kOldestVolumePrompt);
  }
  settings.volumePrompt = VolumePromptAsks(settings.volumePromptText);
  settings.labelFormatText = file.ReadItem();
  settings.labelFormat = InRangeOrFirst(WholeNumber(settings.labelFormatText), 4);
  // Version 2 and older had only one label size and no line for it.
  if (versionNumber > 2) {
    settings.labelSizeText = file.ReadItem();
    settings.labelSize = InRangeOrFirst(WholeNumber(settings.labelSizeText), 6);
  } else {
    settings.labelSize = 1;
  }
  settings.printerPortText = file.ReadItem();
  settings.printerPort = WholeNumber(settings.printerPortText);
  for (std::size_t id = 0; id < kPrinterCodeCount; ++id) {
    settings.codeText[id] = file.ReadItem();
    settings.codeBytes[id] = CodeToBytes(settings.codeText[id]);
  }
  if (!file.AtEnd()) settings.tagline = file.ReadItem();
  return settings;
}

std::string ConfigurationText(const Settings& settings) {
  std::string text = std::string(kVersion) + kLineEnd;
  for (const std::string* value :
       {&settings.volumePromptText, &settings.driveLetter, &settings.labelFormatText,
        &settings.labelSizeText, &settings.printerPortText}) {
    text += *value + kLineEnd;
  }
  for (const std::string& code : settings.codeText) text += code + kLineEnd;
  return text + settings.tagline + kLineEnd;
}

void ReadConfiguration(const DosFiles& files, const std::string& path, Settings& settings) {
  const std::string bytes = files.ReadWholeFile(path);
  try {
    settings = ParseConfiguration(bytes, settings);
  } catch (const Failure& failure) {
    // The file ended early: the report names the file, as the file layer's own failures do.
    throw failure.At(path);
  }
}

void WriteConfiguration(const DosFiles& files, const std::string& path, const Settings& settings) {
  files.WriteWholeFile(path, ConfigurationText(settings));
}

}  // namespace quillmark
