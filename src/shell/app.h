#pragma once
#include <memory>
#include <string>

#include "QBUTIL/console.h"
#include "QBUTIL/dialogs.h"
#include "QBUTIL/failure_handler.h"
#include "QBUTIL/menu_bar.h"
#include "catalogue/catalogue.h"
#include "config/configuration_file.h"
#include "config/settings.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/printer_ports.h"

namespace quillmark {

// All program-wide state, built once over the machine the program runs on. Commands receive
// the parts of it they touch.
struct App {
  explicit App(Machine& machine);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Machine& machine;
  Console console{machine};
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
  std::string mousePresent;
  MenuText menuText;
  std::string menuTitle;
  int reopenMenu = 0;
  int reopenItem = 0;
  int labelCount = 0;
  DialogState dialogs;
  FailureHandler failures{console, settings.driveLetter};
};

}  // namespace quillmark
