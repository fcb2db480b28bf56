/*
 * Fetches a port's BIOS status byte and reduces it to one readiness word.
 */
#include "device_queries/printer_status.h"

namespace quillmark {

int PrinterStatus(PrinterPorts& ports, int port) {
  // Shifted into the high byte to line up with the masks: status 90h becomes 9000h, and the result
  // is 0.
  const int ax = ports.BiosStatus(port - 1) << 8;
  return (ax & 0x3800) ^ 0x1000;
}

}  // namespace quillmark
