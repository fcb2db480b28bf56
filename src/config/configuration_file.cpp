#include "config/configuration_file.h"

#include "config/config_item_reader.h"
#include "config/numeric_value.h"
#include "platform/machine/failure.h"
#include "platform/text/blanks.h"

namespace quillmark {
namespace {

constexpr char kVersion[] = "4.8";
constexpr char kLineEnd[] = "\r\n";
constexpr char kOldestVolumePrompt[] = "Y";  // the oldest files always asked
constexpr char kFirstStock[] = "1";          // the one stock of the files before version 3
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A drive line edited by hand may hold blanks after the letter ("A  "): the drive is its
// first non-blank character, so that every path built from it names a drive.
std::string DriveLetterOf(std::string_view item) {
  return Trimmed(item).substr(0, 1);
}

}  // namespace

ConfigurationText ParseConfiguration(std::string_view fileBytes,
                                     const std::string& previousTagline) {
  ConfigurationText text;
  // An editor on the host may have saved the file as UTF-8 with a byte-order mark; read as
  // text, it would make the version line the drive and shift every line after it by one.
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) fileBytes.remove_prefix(kUtf8ByteOrderMark.size());
  ConfigItemReader file(fileBytes);
  const std::string version = file.ReadItem();
  const double versionNumber = NumericValue(version);
  // The oldest files have no version and no volume prompt line: they begin with the drive.
  if (versionNumber > 0) {
    text.volumePrompt = file.ReadItem();
    text.driveLetter = DriveLetterOf(file.ReadItem());
  } else {
    text.driveLetter = DriveLetterOf(version);
    text.volumePrompt = kOldestVolumePrompt;
  }
  text.labelFormat = file.ReadItem();
  // Version 2 and older had only one label size and no line for it.
  text.labelSize = versionNumber > 2 ? file.ReadItem() : kFirstStock;
  text.printerPort = file.ReadItem();
  for (std::string& code : text.codes) code = file.ReadItem();
  text.tagline = file.AtEnd() ? previousTagline : file.ReadItem();
  return text;
}

std::string ConfigurationFileBytes(const ConfigurationText& text) {
  std::string bytes = std::string(kVersion) + kLineEnd;
  for (const std::string* value : {&text.volumePrompt, &text.driveLetter, &text.labelFormat,
                                   &text.labelSize, &text.printerPort}) {
    bytes += *value + kLineEnd;
  }
  for (const std::string& code : text.codes) bytes += code + kLineEnd;
  return bytes + text.tagline + kLineEnd;
}

ConfigurationText ReadConfigurationText(const DosFiles& files, const std::string& path,
                                        const std::string& previousTagline) {
  const std::string bytes = files.ReadWholeFile(path);
  try {
    return ParseConfiguration(bytes, previousTagline);
  } catch (const Failure& failure) {
    // The file ended early: the report names the file, as the file layer's own failures do.
    throw failure.At(path);
  }
}

void ReadConfiguration(const DosFiles& files, const std::string& path, Settings& settings) {
  settings = SettingsOf(ReadConfigurationText(files, path, settings.tagline));
}

void WriteConfiguration(const DosFiles& files, const std::string& path,
                        const ConfigurationText& text) {
  files.WriteWholeFile(path, ConfigurationFileBytes(text));
}

}  // namespace quillmark
