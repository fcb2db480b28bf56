#pragma once
#include "platform/printer/printer_ports.h"

namespace quillmark {

// The readiness of printer port `port` (1 for LPT1, 2 for LPT2): the BIOS status of printer
// port - 1, of which only I/O error (0800h), selected (1000h, inverted) and out of paper
// (2000h) are kept. 0 means ready; a port with no device reads 1000h, not selected.
int PrinterStatus(PrinterPorts& ports, int port);

}  // namespace quillmark
