// quillmark-spool: speaks to the print queues of CUPS for the program, so that only its runs
// load libcups: tells a queue's state, sends a job, tells how jobs ended (see
// platform/printer/spool_tool.h for what it answers).
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/standard_options.h"
#include "spool/cups_connection.h"
#include "spool/spool_jobs.h"
#include "spool/spool_print.h"
#include "spool/spool_status.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-spool";
constexpr const char* kUsage =
    "usage: quillmark-spool status [QUEUE]\n"
    "       quillmark-spool print [QUEUE] [--title TITLE] [--type MIME] [--option NAME=VALUE]...\n"
    "       quillmark-spool jobs JOB...\n"
    "  status prints the queue's state; print sends standard input as one job and prints its\n"
    "  name (QUEUE-ID); jobs prints the state of each job named. No QUEUE: the default one.\n";

// Thrown for a command line that cannot be run; the text says what is wrong.
struct UsageError {
  std::string text;
};

// The command line after the command's name: its words that are no options, and a print's
// document.
struct Words {
  std::vector<std::string> plain;
  SpoolDocument document{{}, "Quillmark labels", "application/vnd.cups-raw", {}};
};

Words ReadWords(const std::vector<std::string_view>& args, bool takesOptions) {
  Words words;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--")) {
      words.plain.emplace_back(arg);
      continue;
    }
    if (!takesOptions || (arg != "--title" && arg != "--type" && arg != "--option"))
      throw UsageError{"unknown option " + std::string(arg)};
    if (++i >= args.size()) throw UsageError{std::string(arg) + " wants a value"};
    const std::string value(args[i]);
    if (arg == "--title") words.document.title = value;
    if (arg == "--type") words.document.format = value;
    if (arg == "--option") {
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0)
        throw UsageError{"--option wants NAME=VALUE, not " + value};
      words.document.options.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    }
  }
  return words;
}

// The queue a command names: its one plain word, or the default destination.
std::string QueueOf(const Words& words) {
  if (words.plain.size() > 1) throw UsageError{"one queue at most"};
  return words.plain.empty() ? "" : words.plain.front();
}

// The end of the input must not pass for the end of a job whose writer died half-way: this run
// ends with the program that started it, and the server drops the document it was sent.
void EndWithParent() {
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) std::_Exit(1);  // it died before the watch was set
}

// Runs the command; its exit status. Throws UsageError and SpoolRefusal.
int RunCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args.empty() ? "" : args.front();
  if (command == "status") {
    std::fputs(StatusAnswer(QueueOf(ReadWords(args, false))).c_str(), stdout);
  } else if (command == "print") {
    Words words = ReadWords(args, true);
    words.document.queue = QueueOf(words);
    EndWithParent();
    PrintDocument(words.document, STDIN_FILENO, stdout);
  } else if (command == "jobs") {
    const Words words = ReadWords(args, false);
    if (words.plain.empty()) throw UsageError{"jobs wants the jobs to tell"};
    std::fputs(JobsAnswer(words.plain).c_str(), stdout);
  } else {
    throw UsageError{args.empty() ? "no command" : "unknown command " + std::string(command)};
  }
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  using namespace quillmark;
  if (AnswerStandardOption(argc, argv, kTool, kUsage)) return 0;
  try {
    return RunCommand(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\n%s", kTool, error.text.c_str(), kUsage);
    return 2;
  } catch (const SpoolRefusal& refusal) {
    std::fprintf(stderr, "%s: %s\n", kTool, refusal.reason.c_str());
    return 1;
  }
}
