#include "shell/printer_channel.h"

namespace quillmark {

void OpenPrinterChannel(App& app, std::size_t bufferSize) {
  app.printerChannel.Open(app.printers, "LPT" + std::to_string(app.settings.printerPort),
                          bufferSize);
}

void SendClosingCodes(App& app) {
  const Settings& s = app.settings;
  app.printerChannel.Write(s.bytes(PrinterCodeId::CondensedOff) +
                           s.bytes(PrinterCodeId::SubscriptOff) + s.bytes(PrinterCodeId::Reset));
  app.printerChannel.Close();
}

}  // namespace quillmark
