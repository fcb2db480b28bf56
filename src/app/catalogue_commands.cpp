// The menu's commands over the catalogue and the printer: each hands the command the parts
// of the App it works on.
#include <chrono>
#include <functional>
#include <optional>

#include "app/menu_commands.h"
#include "app/print_faults.h"
#include "app/status_panel.h"
#include "catalogue/comment_entry.h"
#include "catalogue/read_drive.h"
#include "catalogue/view_files.h"
#include "config/choose_configuration.h"
#include "disk_library/read_source.h"
#include "labels/print_labels.h"
#include "platform/disk/failure_reason.h"
#include "platform/disk/image_reader/hash_tool.h"
#include "platform/machine/control_flow.h"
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

// Where the disk in `drive` came from (see ReadSourceOf), with its image's checksums when a
// library records it (an image file's only: a floppy drive is read no further than the
// catalogue needs).
ReadSource SourceForLibrary(const App& app, char drive) {
  ReadSource source = ReadSourceOf(app.drives, drive, "quillmark");
  if (app.library.Recording()) source.image = HashDriveImage(source.target);
  return source;
}

// The failure a read last met, whatever the policy then made of it: a read that is abandoned
// or ends the program is recorded with its reason.
class NotedFailures : public FailureGuard {
 public:
  explicit NotedFailures(FailureGuard& policy) : policy_(policy) {}
  void Run(const std::function<void()>& step) override {
    policy_.Run([&] {
      try {
        step();
      } catch (const Failure& failure) {
        last_ = failure;
        throw;
      }
    });
  }
  const std::optional<Failure>& last() const { return last_; }

 private:
  FailureGuard& policy_;
  std::optional<Failure> last_;
};

// A read of `drive` given up at the disk prompt, or ended by the fatal report, as the
// failure that stopped it.
void RecordFailedRead(App& app, char drive, const std::optional<Failure>& failure) {
  if (failure) app.library.RecordFailedRead(SourceForLibrary(app, drive), FailureReason(*failure));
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
  const char drive = DriveToRead(app.settings, app.drives);
  NotedFailures failures(app.failures);
  try {
    ReadDrive(app.console, app.catalogue, app.settings,
              {app.dos, app.files, failures, app.machine.Today()});
  } catch (const CommandAbandoned&) {
    RecordFailedRead(app, drive, failures.last());
    throw;
  } catch (const ProgramEnd&) {
    RecordFailedRead(app, drive, failures.last());  // the fatal report
    throw;
  }
  app.library.RecordRead(SourceForLibrary(app, drive), app.catalogue,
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
