// Any byte stream goes through the ESC/P interpreter without a crash or a hang, on both heads,
// and every character it prints stands inside the print line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vprinter/escp_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  for (const int pins : {9, 24}) {
    quillmark::EscpPrinter printer;
    printer.pins = pins;
    const quillmark::PrintedJob job = quillmark::InterpretEscp(stream, printer);
    for (const quillmark::TextRun& run : job.runs) {
      if (run.x < 0 || run.top < 0 || run.top > job.length || run.text.empty()) std::abort();
    }
  }
  return 0;
}
