// quillmark-spool: speaks to the print queues of CUPS for the program, so that only its runs
// load libcups: tells a queue's state, sends a job, tells how jobs ended (see
// platform/printer/spool_tool.h for what it answers).
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "spool/cups_connection.h"
#include "spool/spool_jobs.h"
#include "spool/spool_print.h"
#include "spool/spool_status.h"

namespace quillmark {
namespace {

constexpr ToolOption kPrintOptions[] = {
    {"title", 0, "TITLE", "the job's name"},
    {"type", 0, "MIME", "the document's format (application/vnd.cups-raw unless given)"},
    {"option", 0, "NAME=VALUE", "a job option, as lp -o takes it"},
};

// The document a print's options describe.
SpoolDocument DocumentOf(const CommandLine& line) {
  SpoolDocument document{{}, "Quillmark labels", "application/vnd.cups-raw", {}};
  for (const GivenOption& given : line.options) {
    const std::string& value = given.value;
    if (given.name == "title") document.title = value;
    if (given.name == "type") document.format = value;
    if (given.name == "option") {
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0)
        throw UsageError{"--option wants NAME=VALUE, not " + value};
      document.options.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    }
  }
  return document;
}

// The queue a command names: its operand, or the default destination.
std::string QueueOf(const CommandLine& line) {
  return line.operands.empty() ? "" : line.operands.front();
}

// The end of the input must not pass for the end of a job whose writer died half-way: this run
// ends with the program that started it, and the server drops the document it was sent.
void EndWithParent() {
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) std::_Exit(1);  // it died before the watch was set
}

// A queue's refusal said as the tool's error.
template <typename Answer>
int Answered(const Answer& answer) {
  try {
    answer();
  } catch (const SpoolRefusal& refusal) {
    throw ToolError{refusal.reason};
  }
  return 0;
}

int Status(const CommandLine& line) {
  return Answered([&] { std::fputs(StatusAnswer(QueueOf(line)).c_str(), stdout); });
}

int Print(const CommandLine& line) {
  SpoolDocument document = DocumentOf(line);
  document.queue = QueueOf(line);
  EndWithParent();
  return Answered([&] { PrintDocument(document, STDIN_FILENO, stdout); });
}

int Jobs(const CommandLine& line) {
  return Answered([&] { std::fputs(JobsAnswer(line.operands).c_str(), stdout); });
}

constexpr ToolCommand kCommands[] = {
    {"status",
     "status [QUEUE]",
     "Prints the state of QUEUE (of the default queue without one).\n",
     {},
     0,
     1,
     Status},
    {"print", "print [QUEUE] [--title TITLE] [--type MIME] [--option NAME=VALUE]...",
     "Sends standard input to QUEUE (to the default queue without one) as one job, and prints\n"
     "its name (QUEUE-ID).\n",
     kPrintOptions, 0, 1, Print},
    {"jobs",
     "jobs JOB...",
     "Prints the state of each job named (QUEUE-ID).\n",
     {},
     1,
     kAnyOperands,
     Jobs},
};

constexpr ToolDescription kDescription{
    "quillmark-spool",
    {},
    "Speaks to the print queues of CUPS for Quillmark: tells a queue's state, sends a job,\n"
    "tells how jobs ended; see quillmark-spool(1).\n",
    {},
    kCommands};

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription);
}
