#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "QBUTIL/console.h"
#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace quillmark {

// Where a print job's bytes go: the printer channel.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Throws Failure 24, 25, 27 or 57 when the printer stops taking output.
  virtual void Write(std::string_view bytes) = 0;
  // Sends on everything written so far.
  virtual void Flush() = 0;
};

// The readiness of printer port 1 or 2: 0 when the printer is ready.
using PrinterStatusQuery = std::function<int(int port)>;

// The Print Label command: refuses to run before a disk has been read, asks to Continue or
// Abort while the printer of settings.printerPort is not ready, and then prints copyCount
// copies of the label set, showing the copy it is on. The printer is flushed when the job
// ends, so that the labels print now. Throws what the printer's writes throw.
void PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings, int copyCount,
                 PrinterSink& printer, const PrinterStatusQuery& printerStatus);

// One copy of the label set of the catalogue, as the printer receives it: the set-up codes,
// the first label's header, the disk comments and the file lines with their continuation
// labels and the closing tagline. On the narrow stocks 3 and 4 each disk comment is cut to
// 42 characters first, and stays cut in the catalogue.
std::string RenderLabelCopy(Catalogue& catalogue, const Settings& settings, int labelCount);

}  // namespace quillmark
