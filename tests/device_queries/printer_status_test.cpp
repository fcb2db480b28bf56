/*
 * Checks how PrinterStatus reduces the BIOS status byte to three fault bits, where 0 means ready,
 * and how it picks the port to ask. Targets held in memory stand in for printers, so each status
 * byte can be set directly.
 */
#include "device_queries/printer_status.h"

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/memory_printer_target.h"

namespace quillmark {
namespace {

TEST(PrinterStatus, KeepsErrorSelectedAndPaperOfTheBiosByte) {
  struct Case {
    const char* name;
    std::uint8_t bios;
    int status;
  };
  // The three bits keep their order but move up eight places, and the selected bit is inverted: a
  // byte without it gives 0x1000. Out of paper with an I/O error also lacks it, hence 0x3800 and
  // not 0x2800.
  const Case cases[] = {
      {"ready", kPrinterReady, 0},
      {"busy and acknowledging do not count", kPrinterSelected | kPrinterAcknowledge, 0},
      {"timeout does not count", kPrinterReady | kPrinterTimeout, 0},
      {"not selected", kPrinterNotBusy, 0x1000},
      {"out of paper", kPrinterReady | kPrinterOutOfPaper, 0x2000},
      {"I/O error", kPrinterReady | kPrinterIoError, 0x0800},
      {"unusable target", kPrinterUnusable, 0x1800},
      {"all three", kPrinterOutOfPaper | kPrinterIoError, 0x3800},
  };
  PrinterPorts ports({}, testing::ScratchDirectory("printer_status"));
  auto memory = std::make_unique<MemoryPrinterTarget>();
  // Taken before the move below, which hands the target to ports and leaves memory null. The
  // reference holds for as long as ports keeps that target.
  MemoryPrinterTarget& lpt1 = *memory;
  ports.SetPort(1, std::move(memory));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lpt1.SetStatus(c.bios);
    EXPECT_EQ(PrinterStatus(ports, 1), c.status);
  }
}

TEST(PrinterStatus, PortTwoAsksBiosPrinterOneAndOtherPortsAreNotSelected) {
  PrinterPorts ports({}, testing::ScratchDirectory("printer_status_ports"));
  auto lpt1 = std::make_unique<MemoryPrinterTarget>();
  lpt1->SetStatus(kPrinterNotSelected);
  ports.SetPort(1, std::move(lpt1));
  ports.SetPort(2, std::make_unique<MemoryPrinterTarget>());
  // Port 1 is set to not selected and port 2 is left ready, so mixing up the two would show. BIOS
  // counts printers from 0, which makes port 2 its printer 1.
  EXPECT_EQ(PrinterStatus(ports, 2), 0);
  EXPECT_EQ(PrinterStatus(ports, 1), 0x1000);
  EXPECT_EQ(PrinterStatus(ports, 3), 0x1000);
  EXPECT_EQ(PrinterStatus(ports, 0), 0x1000);
}

}  // namespace
}  // namespace quillmark
