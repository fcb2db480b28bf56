#pragma once
#include <memory>
#include <string>

#include "app/failure_handler.h"
#include "config/configuration_file.h"
#include "disk_library/library_service.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"
#include "ui/dialogs.h"
#include "ui/menu_bar.h"

namespace quillmark {

// All program-wide state, built once over the machine the program runs on. Commands receive
// the parts of it they touch.
//
// Some members keep a reference to another (the DOS services to the drives, the failure
// handler to the console and the drive letter of the settings). All of those are built in the
// constructor's list, written in the order of the members below, so that what a member refers
// to is always built before it: were the two orders ever to part, the build stops
// (-Wreorder and -Wuninitialized, errors here).
struct App {
  // `library` records what the program reads and is told; the caller opens it (or not).
  App(Machine& host, LibraryService& diskLibrary);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Machine& machine;
  Console console;
  Drives drives;
  Dos dos;
  DosFiles files;
  PrinterPorts printers;
  LibraryService& library;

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
  DialogState dialogs;
  FailureHandler failures;
};

}  // namespace quillmark
