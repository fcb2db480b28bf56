/*
 * Holds the program's state in one object whose members are initialised in the order they are
 * declared. The machine is held by reference, so it must outlive the App.
 */
#pragma once
#include <memory>
#include <string>

#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"
#include "ui/dialogs.h"
#include "ui/failure_handler.h"
#include "ui/menu_bar.h"

namespace quillmark {

// All program-wide state, built once over the machine the program runs on. Commands receive
// the parts of it they touch.
struct App {
  explicit App(Machine& machine);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Machine& machine;
  Console console{machine};
  // Dos and DosFiles are both built over this one Drives, so it has to stay declared above them.
  Drives drives;
  Dos dos{drives};
  DosFiles files{drives};
  PrinterPorts printers;

  Settings settings;
  ConfigStatus configStatus{};
  Catalogue catalogue;

  std::string homeDir;
  std::string configName;
  int copyCount = 1;
  int searchAttributes = 63;
  PrinterChannel printerChannel;

  int screenFg = 15;
  int screenBg = 2;
  char shadeChar = '\xB1';
  bool mousePresent = false;
  MenuText menuText;
  std::string menuTitle;
  int reopenMenu = 0;
  int reopenItem = 0;
  int labelCount = 0;
  DialogState dialogs;
  // Takes the console and the drive letter in settings, so it must stay declared below both.
  FailureHandler failures{console, settings.driveLetter};
};

}  // namespace quillmark
