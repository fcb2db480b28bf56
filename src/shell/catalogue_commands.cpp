// The menu's commands over the catalogue and the printer: each hands the command the parts
// of the App it works on.
#include "catalogue/comment_entry.h"
#include "catalogue/read_drive.h"
#include "catalogue/view_files.h"
#include "config/choose_configuration.h"
#include "labels/print_labels.h"
#include "shell/menu_commands.h"
#include "shell/status_panel.h"

namespace quillmark {
void ReadDriveCommand(App& app, int) {
  // From the first read on, failures are handled by the Continue/Abort prompt and the fatal
  // report rather than the short report of start-up.
  app.failures.Arm();
  ReadDrive(app.console, app.catalogue, app.settings, app.dos, app.files, app.failures);
}

void PrintLabelCommand(App& app, int) {
  PrintLabels(app.console, app.catalogue, app.settings, app.copyCount, app.printerChannel,
              app.printers);
}

void ViewFilesCommand(App& app, int) {
  ViewFiles(app.console, app.catalogue);
}

void FileCommentsCommand(App& app, int) {
  EnterFileComments(app.console, app.catalogue);
}

void DiskCommentsCommand(App& app, int) {
  EnterDiskComments(app.console, app.catalogue.disk, app.settings);
}

void LoadConfigurationCommand(App& app, int) {
  ChooseConfiguration(
      app.console, app.dos, app.files, app.settings, app.homeDir, app.configName,
      app.searchAttributes,
      [&app] {
        app.labelCount = DrawStatusPanel(app.console, app.settings, app.catalogue,
                                         {app.copyCount, app.configName});
      },
      [&app] { DrawCommentLines(app.console, app.catalogue.disk); });
}

}  // namespace quillmark
