// The choices the main menu carries out itself: format, size, drive, copies, printer port and
// the configuration editor.
#include "app/menu_commands.h"
#include "app/printer_channel.h"
#include "config/configuration_file.h"
#include "config/edit_configuration.h"
#include "config/numeric_value.h"
#include "device_queries/file_attributes.h"
#include "ui/dialogs.h"
#include "ui/edit_field.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// Reads the current configuration file again, under the failure handler: a home directory on
// a floppy that is not ready asks to Continue or Abort once a disk has been read.
void RereadConfiguration(App& app) {
  app.failures.Run(
      [&app] { ReadConfiguration(app.files, app.homeDir + app.configName, app.settings); });
}

}  // namespace

void ChooseFormat(App& app, int choice) {
  app.settings.labelFormat = choice - 20;
}

void ChooseSize(App& app, int choice) {
  app.settings.labelSize = choice - 30;
}

void EditConfigurationCommand(App& app, int) {
  // A form without its file to start from shows the settings in use, the menus' choices among
  // them; saved, they are the file's.
  ConfigurationText form = TextOf(app.settings);
  EditConfiguration(app.console, app.dos, app.files, form, app.homeDir, app.configName);
  RereadConfiguration(app);
  DrawWindow(app.console, {1, 1, 25, 80}, {FrameStyle::None}, {6, 2}, "");
}

void SelectPrinterPort(App& app, int) {
  app.dialogs.row = 4;
  app.dialogs.column = 62;
  const std::string reply = PortChooser(app.console, app.dialogs, app.mousePresent);
  SendClosingCodes(app);
  // Only ports 1 and 2 exist; any other reply, Esc included, is port 1.
  const int port = WholeNumber(reply);
  app.settings.printerPort = port == 2 ? 2 : 1;
  OpenPrinterChannel(app);
}

void NumberOfCopies(App& app, int) {
  DrawWindow(app.console, {11, 20, 13, 50}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
             {14, 12}, "");
  const std::string entry = EditField(app.console, 12, 22, -2, {14, 12},
                                      "   Number of Copies:", std::to_string(app.copyCount));
  // The print job counts copies up to this number: an empty, zero or negative entry is 1.
  const int copies = WholeNumber(entry);
  app.copyCount = copies >= 1 ? copies : 1;
}

void ChooseDrive(App& app, int choice) {
  const std::string letter = choice == 51 ? "A" : "B";
  app.settings.driveLetter = letter;
  const std::string driveConfig = "DRIVE" + letter + ".CFG";
  if (!FileAttributes(app.dos, app.homeDir + driveConfig)) return;
  app.configName = driveConfig;
  RereadConfiguration(app);
}

}  // namespace quillmark
