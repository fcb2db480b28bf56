/*
 * Opens the app's printer channel on the settings' port, and writes the closing codes before
 * closing it.
 */
#include "app/printer_channel.h"

#include "labels/label_job.h"

namespace quillmark {

void OpenPrinterChannel(App& app, std::size_t bufferSize) {
  app.printerChannel.Open(app.printers.Target(app.settings.printerPort), bufferSize);
}

void SendClosingCodes(App& app) {
  app.printerChannel.Write(ClosingCodes(app.settings));
  app.printerChannel.Close();
}

}  // namespace quillmark
