#include "app/app.h"

namespace quillmark {

App::App(Machine& host, LibraryService& diskLibrary)
    : machine(host),
      console(host),
      drives(host.EnvironmentStrings()),
      dos(drives),
      files(drives),
      // A printer that keeps the program waiting never keeps a signal from ending it.
      printers(host.EnvironmentStrings(), {},
               {kPrinterDeadline, [&host] { host.ThrowIfInterrupted(); }}),
      library(diskLibrary),
      settings(),
      failures(console, settings.driveLetter) {
  // What the program writes while it works ("- Reading -", "- Printing 1 of 2 -") is on the
  // screen while the disk or the printer makes it wait, as it was on DOS at once.
  const auto present = [&host] { host.Present(); };
  drives.SetBeforeBlocking(present);
  printerChannel.SetBeforeBlocking(present);
}

}  // namespace quillmark
