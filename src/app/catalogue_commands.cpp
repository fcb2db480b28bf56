// The menu's commands over the catalogue and the printer: each hands the command the parts
// of the App it works on.
#include <chrono>

#include "app/menu_commands.h"
#include "app/print_faults.h"
#include "app/status_panel.h"
#include "catalogue/comment_entry.h"
#include "catalogue/read_drive.h"
#include "catalogue/view_files.h"
#include "config/choose_configuration.h"
#include "disk_library/read_source.h"
#include "labels/print_labels.h"
#include "platform/text/cp437.h"
#include "records/full_listing.h"

namespace quillmark {
namespace {

// Every level of the disk just read, where a library records it: from the disk the read
// held. Gone by now, it leaves the listing to what the catalogue holds.
FullListing ListingForLibrary(const App& app, char drive) {
  if (!app.library.Recording()) return {};
  try {
    return ListEveryLevel(*app.drives.Open(drive).volume);
  } catch (const Failure&) {
    return {};
  }
}

// Records a Print Label of the catalogue with its settings and how it ended.
void RecordPrint(App& app, PrintOutcome outcome) {
  app.library.RecordPrint(PrintMadeNow(app.configName, app.settings, app.copyCount,
                                       app.printers.Setting(app.settings.printerPort), outcome));
}

}  // namespace

void ReadDriveCommand(App& app, int) {
  // From the first read on, failures are handled by the Continue/Abort prompt and the fatal
  // report rather than the short report of start-up.
  app.failures.Arm();
  // Comments typed after a read that is abandoned belong to no recorded read.
  app.library.ForgetCurrentRead();
  // The disk is held from its read to its recording: a floppy's boot sector and directories
  // are read once.
  const DriveHold hold(app.drives);
  ReadDrive(app.console, app.catalogue, app.settings,
            {app.dos, app.files, app.failures, app.machine.Today()});
  const char drive = DriveToRead(app.settings, app.drives);
  app.library.RecordRead(ReadSourceOf(app.drives, drive, "quillmark"), app.catalogue,
                         ListingForLibrary(app, drive).entries);
}

void PrintLabelCommand(App& app, int) {
  ReportPrintFaults(app);
  bool printed = false;
  try {
    printed = PrintLabels(app.console, app.catalogue, app.settings,
                          {app.copyCount, app.printerChannel, app.printers});
  } catch (const Failure&) {
    // The fatal report ends the program: the print is kept as failed before it goes.
    RecordPrint(app, PrintOutcome::Failed);
    throw;
  }
  RecordPrint(app, printed ? PrintOutcome::Printed : PrintOutcome::Abandoned);
}

void ViewFilesCommand(App& app, int) {
  const Catalogue before = app.catalogue;
  ViewFiles(app.console, app.catalogue);
  app.library.KeepRows(KeptRows(before, app.catalogue));
}

void FileCommentsCommand(App& app, int) {
  EnterFileComments(app.console, app.catalogue, [&app](int row, const std::string& comment) {
    app.library.RecordFileComment(row, comment);
  });
}

void DiskCommentsCommand(App& app, int) {
  EnterDiskComments(
      app.console, app.catalogue.disk, app.settings,
      [&app](int line, const std::string& text) { app.library.RecordDiskComment(line, text); });
}

void LoadConfigurationCommand(App& app, int) {
  ChooseConfiguration(
      app.console, app.dos, app.files, app.settings, app.configName,
      {.homeDir = app.homeDir,
       .searchAttributes = app.searchAttributes,
       .drawStatusPanel =
           [&app] {
             DrawStatusPanel(app.console, app.settings, app.catalogue,
                             {app.copyCount, app.configName});
           },
       .drawCommentLines = [&app] { DrawCommentLines(app.console, app.catalogue.disk); }});
}

}  // namespace quillmark
