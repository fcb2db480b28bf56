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

constexpr char kTool[] = "quillmark-spool";
constexpr ToolDescription kDescription{
    kTool,
    "usage: quillmark-spool status [QUEUE]\n"
    "       quillmark-spool print [QUEUE] [--title TITLE] [--type MIME] [--option NAME=VALUE]...\n"
    "       quillmark-spool jobs JOB...\n",
    "status prints the queue's state; print sends standard input as one job and prints its\n"
    "name (QUEUE-ID); jobs prints the state of each job named. No QUEUE: the default one.\n",
    {},
    true};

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

// The queue a command names: its one operand, or the default destination.
std::string QueueOf(const CommandLine& line) {
  if (line.operands.size() > 1) throw UsageError{"one queue at most"};
  return line.operands.empty() ? "" : line.operands.front();
}

// The end of the input must not pass for the end of a job whose writer died half-way: this run
// ends with the program that started it, and the server drops the document it was sent.
void EndWithParent() {
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) std::_Exit(1);  // it died before the watch was set
}

// Runs the command; its exit status. Throws UsageError, and ToolError for a refusal.
int RunCommand(const CommandLine& line) {
  if (line.operands.empty()) throw UsageError{"no command"};
  const std::string& command = line.operands.front();
  const std::vector<std::string> rest(line.operands.begin() + 1, line.operands.end());
  try {
    if (command == "status") {
      std::fputs(StatusAnswer(QueueOf(ReadCommandLine({}, rest))).c_str(), stdout);
    } else if (command == "print") {
      const CommandLine print = ReadCommandLine(kPrintOptions, rest);
      SpoolDocument document = DocumentOf(print);
      document.queue = QueueOf(print);
      EndWithParent();
      PrintDocument(document, STDIN_FILENO, stdout);
    } else if (command == "jobs") {
      const CommandLine jobs = ReadCommandLine({}, rest);
      if (jobs.operands.empty()) throw UsageError{"jobs wants the jobs to tell"};
      std::fputs(JobsAnswer(jobs.operands).c_str(), stdout);
    } else {
      throw UsageError{"unknown command " + command};
    }
  } catch (const SpoolRefusal& refusal) {
    throw ToolError{refusal.reason};
  }
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::RunCommand);
}
