// Names from disks in: whatever bytes a disk or a command line holds, XmlSafeText must give
// well-formed UTF-8 holding only characters XML 1.0 carries, and leave text that is already so
// as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dfxml/dfxml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string safe = quillmark::XmlSafeText(input);
  if (quillmark::XmlSafeText(safe) != safe) std::abort();
  for (const char c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') std::abort();
  }
  return 0;
}
