/*
 * Opens the App's printer channel on the port in the settings, "LPT2" for 2, and ends it by
 * writing the closing codes before closing.
 */
#include "shell/printer_channel.h"

#include "labels/print_labels.h"

namespace quillmark {

void OpenPrinterChannel(App& app, std::size_t bufferSize) {
  app.printerChannel.Open(app.printers, "LPT" + std::to_string(app.settings.printerPort),
                          bufferSize);
}

void SendClosingCodes(App& app) {
  app.printerChannel.Write(ClosingCodes(app.settings));
  app.printerChannel.Close();
}

}  // namespace quillmark
