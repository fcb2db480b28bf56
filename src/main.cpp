#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "platform/terminal/terminal_machine.h"
#include "shell/app.h"
#include "shell/start_up.h"

extern char** environ;

namespace {

// The one line a failure before the first disk read leaves behind, once the terminal is back:
// "Quillmark: error 62 (input past end of file) C:\LABELS\QUILMARK.CFG".
void ReportEarlyFailure(const quillmark::Failure& failure) {
  std::string text = quillmark::FailureText(failure.error());
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::fprintf(stderr, "Quillmark: error %d (%s)%s%s\n", failure.number(), text.c_str(),
               failure.path().empty() ? "" : " ", failure.path().c_str());
}

// Refuses a virtual printer port whose setting cannot be printed with before anything is
// drawn: "Quillmark: QM4_LPT1=pdf,zz:x.pdf: unknown setting 'zz'". False when one is refused.
bool PrinterSettingsSound() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  const std::vector<std::string> folders = quillmark::SheetFolders(environment);
  bool sound = true;
  for (const char* name : {"QM4_LPT1", "QM4_LPT2"}) {
    const char* setting = std::getenv(name);
    if (setting == nullptr) continue;
    if (const auto problem = quillmark::VirtualPrinterProblem(setting, folders)) {
      std::fprintf(stderr, "Quillmark: %s=%s: %s\n", name, setting, problem->c_str());
      sound = false;
    }
  }
  return sound;
}

constexpr int kBadSetting = 2;

}  // namespace

int main(int argc, char** argv) {
  if (!PrinterSettingsSound()) return kBadSetting;
  try {
    quillmark::TerminalMachine machine(argc, argv);
    quillmark::App app(machine);
    return quillmark::RunQuillmark(app);
  } catch (const quillmark::ProgramInterrupted& interrupted) {
    // The terminal is back as it was; end the way the signal would have ended us.
    ::signal(interrupted.signal, SIG_DFL);
    ::raise(interrupted.signal);
    return 128 + interrupted.signal;
  } catch (const quillmark::Failure& failure) {
    ReportEarlyFailure(failure);
    return 1;
  }
}
