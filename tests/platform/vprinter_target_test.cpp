/*
 * Prints through a printer channel into PDF and PNG files and inspects the results with pdftotext,
 * pdfinfo and cairo. A setting such as QM4_LPT1=pdf:labels.pdf ties a port to a file; the channel
 * collects the bytes, and closing it ends the job and writes the file. Failures to write therefore
 * also surface at the close.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/printer_ports.h"
#include "platform/vprinter/virtual_printer_target.h"
#include "platform/vprinter_test_tools.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::CommandOutput;

// One open and close makes one job; the ports object outlives it, which lets a later job add to
// the same document.
void PrintJob(PrinterPorts& ports, const std::string& bytes) {
  PrinterChannel channel;
  channel.Open(ports, "LPT1");
  channel.Write(bytes);
  channel.Close();
}

TEST(VirtualPrinterTarget, EachJobEndsWithTheFileWrittenAnew) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_jobs");
  PrinterPorts ports({"QM4_LPT1=pdf:labels.pdf"}, dir);
  const std::string pdf = dir + "/labels.pdf";
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);

  PrinterChannel channel;
  channel.Open(ports, "LPT1");
  // The literal is split after \x1b because E and F are hex digits and would otherwise be read as
  // part of the escape.
  channel.Write(
      "\x1b"
      "EFIRST.JOB\x1b"
      "F\r\n");
  channel.Flush();
  EXPECT_FALSE(std::filesystem::exists(pdf));  // drawn only when the job ends
  channel.Close();
  EXPECT_NE(CommandOutput("pdftotext '" + pdf + "' -").find("FIRST.JOB"), std::string::npos);

  PrintJob(ports, "SECOND.JOB\r\n");
  const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
  EXPECT_LT(text.find("FIRST.JOB"), text.find("SECOND.JOB"));
  // The second job starts on a sheet of its own.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           2"), std::string::npos);
  // -f 2 starts at the second page, so the first job's text must not be repeated there.
  EXPECT_EQ(CommandOutput("pdftotext -f 2 '" + pdf + "' -").find("FIRST.JOB"), std::string::npos);
}

TEST(VirtualPrinterTarget, PngPreviewsAndAbsolutePaths) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_png");
  // The base directory does not exist, so the preview can appear only if the absolute path is used
  // as it stands.
  PrinterPorts ports({"QM4_LPT2=png:" + dir + "/preview.png"}, "/nonexistent");
  PrinterChannel channel;
  channel.Open(ports, "LPT2");
  channel.Write("PREVIEW\r\n");
  channel.Close();
  const testing::PngImage image = testing::LoadPng(dir + "/preview.png");
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  // A Letter sheet at 150 dpi.
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 1275);
  // 8.5 by 11 inches at 150 dots an inch gives 1275 by 1650.
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 1650);
}

TEST(VirtualPrinterTarget, OtherSettingsAreNotVirtual) {
  // The prefix must be in lower case and end in a colon: neither PDF:x.pdf nor a bare pdf
  // qualifies.
  for (const char* text : {"labels.pdf", "|lp", "PDF:x.pdf", "/dev/usb/lp0", "pdf"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MakeVirtualPrinter(text, "/tmp"), nullptr);
  }
}

TEST(VirtualPrinterTarget, AFileThatCannotBeWrittenIsADeviceFault) {
  const std::string dir = testing::ScratchDirectory("vprinter_target_fault");
  // The file would go into a subdirectory that is not there. The port's status already shows this
  // before anything is printed.
  PrinterPorts ports({"QM4_LPT1=pdf:missing/labels.pdf"}, dir);
  EXPECT_EQ(ports.BiosStatus(0), kPrinterUnusable);
  PrinterChannel channel;
  channel.Open(ports, "LPT1");
  channel.Write("LOST\r\n");
  // Open and Write must pass without a failure, since they stand outside the try; the fault is
  // expected from Close.
  try {
    channel.Close();
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 25);
  }
}

}  // namespace
}  // namespace quillmark
