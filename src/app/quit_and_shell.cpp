// Leaving the program, and the command shell that it comes back from.
#include "app/line_input.h"
#include "app/menu_commands.h"
#include "app/print_faults.h"
#include "app/printer_channel.h"
#include "device_queries/printer_status.h"
#include "platform/machine/control_flow.h"
#include "platform/text/blanks.h"
#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {

void QuitCommand(App& app, int) {
  MouseHide(app.console);
  ReportPrintFaults(app);
  // A printer that is off-line only means that it does not get the closing codes.
  if (PrinterStatus(app.printers, app.settings.printerPort) == 0) SendClosingCodes(app);
  app.console.SetColour(15, 0);
  app.console.Cls();
  PrintAt(app.console, {12, 0}, {15, 0}, "Thanks for using Quillmark!");
  app.console.Locate(22, 1);
  app.console.ShowCursor(6);
  throw ProgramEnd{0};
}

void ShellCommand(App& app, int) {
  Console& console = app.console;
  DrawWindow(console, {13, 10, 17, 65}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {14, 4},
             "");
  PrintAt(console, {15, 12}, {15, 4}, "Enter DOS command or press Enter for DOS prompt.");
  PrintAt(console, {16, 12}, {15, 4}, "Enter EXIT to return to Quillmark.");
  PrintAt(console, {14, 12}, {15, 4}, "Command to Execute: ");
  // Blanks around the command mean nothing to the shell, and would hide an EXIT.
  const std::string command = Trimmed(LineInput(console));
  if (UpperCase(command) == "EXIT") return;
  console.SetColour(15, 0);
  console.Cls();
  console.Print("Enter Exit to return to Quillmark");
  console.Locate(2, 1);
  // A command processor that is not there is a file not found, which the failure handler
  // skips once a disk has been read: the OK box follows as after any command.
  app.failures.Run([&] { console.machine().RunCommandProcessor(command); });
  app.dialogs.row = 22;
  app.dialogs.column = 75;
  OkBox(console, app.dialogs, {app.screenFg, app.screenBg}, app.mousePresent);
  console.Cls();
}

}  // namespace quillmark
