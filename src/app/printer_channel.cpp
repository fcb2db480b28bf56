#include "app/printer_channel.h"

#include "labels/label_job.h"

namespace quillmark {

void OpenPrinterChannel(App& app, std::size_t bufferSize) {
  app.printerChannel.Open(app.printers.Target(app.settings.printerPort), bufferSize);
}

std::string PortTarget(const App& app) {
  const std::string port = "LPT" + std::to_string(app.settings.printerPort);
  const std::string variable = "QM4_" + port + "=";
  for (const std::string& entry : app.machine.EnvironmentStrings()) {
    if (entry.starts_with(variable)) return entry.substr(variable.size());
  }
  return port + ".PRN";
}

void SendClosingCodes(App& app) {
  app.printerChannel.Write(ClosingCodes(app.settings));
  app.printerChannel.Close();
}

}  // namespace quillmark
