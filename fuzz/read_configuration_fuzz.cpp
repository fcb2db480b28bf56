// Any bytes a configuration file may hold: reading them either fills the settings or fails
// with 62, and a format and size read are always ones the label geometry has.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/configuration_file.h"
#include "platform/machine/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const quillmark::ConfigurationText text = quillmark::ParseConfiguration(bytes, "");
    const quillmark::Settings settings = quillmark::SettingsOf(text);
    if (settings.labelFormat < 1 || settings.labelFormat > 4) std::abort();
    if (settings.labelSize < 1 || settings.labelSize > 6) std::abort();
    for (std::size_t id = 0; id < quillmark::kPrinterCodeCount; ++id) {
      if (settings.codeBytes[id].size() != (text.codes[id].size() + 2) / 3) std::abort();
    }
  } catch (const quillmark::Failure& failure) {
    if (failure.error() != quillmark::DosError::InputPastEnd) std::abort();
  }
  return 0;
}
