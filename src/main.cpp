#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/drive_advice.h"
#include "app/start_up.h"
#include "cli/standard_options.h"
#include "disk_library/library_service.h"
#include "platform/machine/control_flow.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "platform/terminal/terminal_machine.h"

namespace {

// The one line a failure before the first disk read leaves behind, once the terminal is back:
// "Quillmark: error 62 (input past end of file) C:\LABELS\QUILMARK.CFG".
void ReportEarlyFailure(const quillmark::Failure& failure) {
  std::string text = quillmark::FailureText(failure.error());
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::fprintf(stderr, "Quillmark: error %d (%s)%s%s\n", failure.number(), text.c_str(),
               failure.path().empty() ? "" : " ", failure.path().c_str());
}

constexpr char kUsage[] =
    "usage: quillmark [CONFIGURATION[.CFG] | CONFIG]\n"
    "       quillmark --help | --version\n"
    "\n"
    "Catalogues a floppy disk and prints its labels, full-screen in the terminal.\n"
    "CONFIGURATION names the configuration file to load (QUILMARK.CFG when none is named);\n"
    "CONFIG runs the configuration editor. The drives, the printers and the configuration\n"
    "home come from the environment (QM4_A .. QM4_Z, QM4_LPT1, QM4_LPT2, QM4): see quillmark(1).\n";

// The name the program was started by, without its directory, for a line on stderr.
std::string ProgramName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return "quillmark";
  const std::string path = argv[0];
  return path.substr(path.rfind('/') + 1);
}

// What the run leaves to say once the terminal is back: that the disk library could not be
// used, and how to map a drive that names nothing (DriveAdvice).
struct Farewell {
  const quillmark::LibraryService& library;
  std::vector<std::string> driveAdvice;

  // `midLine`: the terminal was left where its cursor stood (a signal ended the program
  // under a prompt), so the lines start on a line of their own.
  void Say(bool midLine = false) const {
    if (midLine && (!library.Complaint().empty() || !driveAdvice.empty())) std::fputc('\n', stderr);
    if (!library.Complaint().empty()) std::fprintf(stderr, "%s\n", library.Complaint().c_str());
    for (const std::string& line : driveAdvice)
      std::fprintf(stderr, "Quillmark: %s\n", line.c_str());
  }
};

// Takes the drive advice of the run on every way out of it, before the machine gives the
// terminal back.
struct TakeDriveAdvice {
  const quillmark::App& app;
  Farewell& farewell;
  ~TakeDriveAdvice() { farewell.driveAdvice = quillmark::DriveAdvice(app); }
};

// Refuses a virtual printer port whose setting cannot be printed with before anything is
// drawn: "Quillmark: QM4_LPT1=pdf,zz:x.pdf: unknown setting 'zz'". False when one is refused.
bool PrinterSettingsSound() {
  const std::vector<std::string> environment = quillmark::ProcessEnvironment();
  const std::vector<std::string> folders = quillmark::SheetFolders(environment);
  const std::string renderTool = quillmark::RenderToolFor(environment);
  bool sound = true;
  for (const char* name : {"QM4_LPT1", "QM4_LPT2"}) {
    const char* setting = std::getenv(name);
    if (setting == nullptr) continue;
    // A template of gLabels' database is asked of the render tool the ports draw with.
    if (const auto problem =
            quillmark::VirtualPrinterProblem(setting, folders, environment, renderTool)) {
      std::fprintf(stderr, "Quillmark: %s=%s: %s\n", name, setting, problem->c_str());
      sound = false;
    }
  }
  return sound;
}

constexpr int kBadSetting = 2;

int Run(quillmark::LibraryService& library, Farewell& farewell, int argc, char** argv) {
  try {
    quillmark::TerminalMachine machine(argc, argv);
    library.Open(quillmark::LibraryPath(machine.EnvironmentStrings()));
    quillmark::App app(machine, library);
    const TakeDriveAdvice takeAdvice{app, farewell};
    return quillmark::RunQuillmark(app);
  } catch (const quillmark::NoTerminal& missing) {
    std::fprintf(stderr, "%s: needs a terminal (%s)\n", ProgramName(argc, argv).c_str(),
                 missing.what());
    return 1;
  } catch (const quillmark::ProgramInterrupted& interrupted) {
    farewell.Say(true);
    // The terminal is back as it was; end the way the signal would have ended us.
    ::signal(interrupted.signal, SIG_DFL);
    ::raise(interrupted.signal);
    return 128 + interrupted.signal;
  } catch (const quillmark::Failure& failure) {
    ReportEarlyFailure(failure);
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (quillmark::AnswerStandardOption(argc, argv, "quillmark", kUsage)) return 0;
  if (!PrinterSettingsSound()) return kBadSetting;
  // The library outlives the machine, so that its one line comes after the terminal is back.
  quillmark::LibraryService library;
  Farewell farewell{library, {}};
  const int status = Run(library, farewell, argc, argv);
  farewell.Say();
  return status;
}
