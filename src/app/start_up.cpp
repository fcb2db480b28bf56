#include "app/start_up.h"

#include "app/green_screen.h"
#include "app/main_loop.h"
#include "app/printer_channel.h"
#include "config/config_home.h"
#include "config/config_name.h"
#include "config/edit_configuration.h"
#include "config/home_dir.h"
#include "config/load_configuration.h"
#include "platform/machine/control_flow.h"
#include "ui/mouse.h"

namespace quillmark {
namespace {

// The printer channel's output buffer at start-up, in bytes.
constexpr std::size_t kPrinterRecordLength = 240;

// Steps up to the loaded configuration; false when the program is to end here.
bool LoadStartConfiguration(App& app, const std::string& tail) {
  app.configName = NormaliseConfigName(tail.empty() ? "QUILMARK.CFG" : tail);
  app.searchAttributes = 63;
  app.copyCount = 1;
  app.configStatus =
      LoadConfiguration(app.console, app.dos, app.files, app.settings, app.homeDir, app.configName);
  return app.configStatus == ConfigStatus::Read;
}

// The home that QM4 names; without one, the working directory or the user's configuration
// folder, whichever holds the configuration the command tail asks for.
std::string StartHomeDir(App& app, const std::string& tail) {
  const std::string wanted =
      tail.empty() || tail == "CONFIG" ? "QUILMARK.CFG" : NormaliseConfigName(tail);
  return ConfigurationHomeDir(app.dos, app.machine.EnvironmentStrings(), wanted);
}

void PaintMainScreen(App& app) {
  for (auto& menu : app.menuText) menu.fill("");
  PaintGreenScreen(app.console);
  app.mousePresent = MouseDetect(app.console);
}

}  // namespace

int RunQuillmark(App& app) {
  const std::string tail = ReadCommandTail(app.machine.CommandTail());
  app.homeDir = StartHomeDir(app, tail);
  ClearStartScreen(app.console);
  if (tail == "CONFIG") {
    app.configName = "QUILMARK.CFG";
    RunConfigOnly(app.console, app.dos, app.files, app.homeDir);
    return 0;
  }
  if (!LoadStartConfiguration(app, tail)) return 1;
  // Only ports 1 and 2 exist: a configuration naming another prints on LPT1.
  if (app.settings.printerPort != 2) app.settings.printerPort = 1;
  OpenPrinterChannel(app, kPrinterRecordLength);
  PaintMainScreen(app);
  try {
    MainLoop(app);
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  }
}

}  // namespace quillmark
