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
// whole on one sheet) and prints copyCount copies of the label set to it, showing the copy it
// is on; each copy cuts the disk comments to the stock first (CutDiskCommentsToStock). The
// channel's print job ends with the command, so that the labels print now; the channel stays open.
// Throws the Failure of a printer write that fails (25, 57 ...). True when the job was sent;
// false when it ended before a byte was sent (no disk read, or Abort).
bool PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings, int copyCount,
                 PrinterChannel& printerChannel, PrinterPorts& ports);

// The one change printing makes to the stored disk comments: on the narrow stocks 3 and 4
// each is cut to the 42 characters those labels print, and stays cut in the catalogue.
void CutDiskCommentsToStock(DiskInfo& disk, const Settings& settings);

// One copy of the label set of the catalogue, as the printer receives it: the set-up codes,
// the first label's header, the disk comments and the file lines with their continuation
// labels and the closing tagline. The disk comments print as they stand: on the narrow
// stocks, cut them first (CutDiskCommentsToStock). A control byte of a name, the volume or a
// comment prints as a placeholder (PrintableText), never as a code.
std::string RenderLabelCopy(const Catalogue& catalogue, const Settings& settings, int labelCount);

// Condensed off, subscript off and reset: what the printer gets before the program lets go
// of its port, so that it is left as it was found.
std::string ClosingCodes(const Settings& settings);

}  // namespace quillmark
