#pragma once
#include <string>

#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// The Print Label command: refuses to run before a disk has been read, asks to Continue or
// Abort while the printer of settings.printerPort is not ready (as `ports` report it), and
// then prints copyCount copies of the label set to the printer channel, showing the copy it
// is on. The channel's print job ends with the command, so that the labels print now; the
// channel stays open. Throws the Failure of a printer write that fails (25, 57 ...).
void PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings, int copyCount,
                 PrinterChannel& printerChannel, PrinterPorts& ports);

// One copy of the label set of the catalogue, as the printer receives it: the set-up codes,
// the first label's header, the disk comments and the file lines with their continuation
// labels and the closing tagline. On the narrow stocks 3 and 4 each disk comment is cut to
// 42 characters first, and stays cut in the catalogue.
std::string RenderLabelCopy(Catalogue& catalogue, const Settings& settings, int labelCount);

}  // namespace quillmark
