#pragma once
#include <string>

#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// What Print Label prints with beside the catalogue and the settings: how many copies, the
// channel the labels go to, and the ports whose status says whether the printer is ready.
struct LabelPrinting {
  int copyCount;
  PrinterChannel& channel;
  PrinterPorts& ports;
};

// The Print Label command: refuses to run before a disk has been read, asks to Continue or
// Abort while the printer of settings.printerPort is not ready (as the ports report it), and
// then tells the channel the stock of the job (a virtual printer keeps each label whole on one
// sheet) and prints the label job of copyCount copies to it (LabelJob), showing the copy it is
// on. The channel's print job ends with the command, so that the labels print now; the channel
// stays open. Throws the Failure of a printer write that fails (25, 57 ...). True when the job
// was sent; false when it ended before a byte was sent (no disk read, or Abort).
bool PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings,
                 const LabelPrinting& printing);

}  // namespace quillmark
