#pragma once
#include <string>

#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// The Print Label command: refuses to run before a disk has been read, asks to Continue or
// Abort while the printer of settings.printerPort is not ready (as `ports` report it), and
// then tells the printer channel the stock of the job (a virtual printer keeps each label
// whole on one sheet) and prints the label job of copyCount copies to it (LabelJob), showing
// the copy it is on. The channel's print job ends with the command, so that the labels print
// now; the channel stays open.
// Throws the Failure of a printer write that fails (25, 57 ...). True when the job was sent;
// false when it ended before a byte was sent (no disk read, or Abort).
bool PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings, int copyCount,
                 PrinterChannel& printerChannel, PrinterPorts& ports);

}  // namespace quillmark
