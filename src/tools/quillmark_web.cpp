// quillmark-web [--listen ADDR:PORT] [--read-only] [--port TARGET]: serves the disk library
// over HTTP until it is told to stop (Ctrl+C, SIGTERM). `quillmark-library serve` becomes
// this helper, so that only it loads the HTTP server library, and it speaks as that command
// does: exits 0 when stopped, 1 when the library cannot be read or an address cannot be
// listened on, 2 on a wrong command line.
#include <signal.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "batch/label_output.h"
#include "batch/print_options.h"
#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "disk_library/library_service.h"
#include "platform/machine/environment.h"
#include "platform/machine/program_directory.h"
#include "platform/printer/render_tool.h"
#include "web/http_server.h"
#include "web/listen_address.h"
#include "web/request_guard.h"
#include "web/site.h"

namespace quillmark {
namespace {

// The program the user ran, whose words these are.
constexpr char kTool[] = "quillmark-library";
constexpr ToolOption kOptions[] = {
    {"listen", 0, "ADDR:PORT", "listen there (default: 127.0.0.1 and ::1 at a free port)"},
    {"read-only", 0, "", "offer no comment fields and no print button"},
    kPortOption,
};
constexpr ToolDescription kDescription{
    "quillmark-web", "usage: quillmark-web [--listen ADDR:PORT] [--read-only] [--port TARGET]\n",
    "Serves the disk library for quillmark-library serve; see quillmark-library(1).\n", kOptions};

// The signals that stop the server, held back in every thread and waited for by the first.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, signal);
    pthread_sigmask(SIG_BLOCK, &set_, &before_);
  }
  ~StopSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  int Wait() const {
    int signal = 0;
    sigwait(&set_, &signal);
    return signal;
  }

 private:
  sigset_t set_, before_;
};

struct Options {
  std::optional<std::string> listen, port;
  bool readOnly = false;
};

Options ReadOptions(const CommandLine& line) {
  if (!line.operands.empty()) throw UsageError{"serve takes no operands"};
  Options options;
  for (const GivenOption& given : line.options) {
    if (given.name == "listen") options.listen = given.value;
    if (given.name == "read-only") options.readOnly = true;
    if (given.name == "port") {
      CheckPrinterTarget("--port " + given.value, given.value);
      options.port = given.value;
    }
  }
  return options;
}

// Listens on every address, the default IPv6 loopback only where the machine has one.
std::optional<HttpServer> Listening(Site& site, const std::vector<ListenAddress>& addresses,
                                    bool defaulted) {
  try {
    return std::optional<HttpServer>(std::in_place, site, addresses);
  } catch (const std::runtime_error& error) {
    if (!defaulted) throw ToolError{error.what()};
  }
  try {
    return std::optional<HttpServer>(std::in_place, site,
                                     std::vector<ListenAddress>{addresses.front()});
  } catch (const std::runtime_error& error) {
    throw ToolError{error.what()};
  }
}

int Run(const CommandLine& line) {
  const Options options = ReadOptions(line);
  const std::vector<ListenAddress> addresses = ListenAddresses(options.listen);
  bool loopback = true;
  for (const ListenAddress& address : addresses) loopback = loopback && address.loopback;
  const std::vector<std::string> environment = ProcessEnvironment();
  const std::optional<std::string> path = LibraryPath(environment);
  if (!path) throw ToolError{"the disk library is off (QM4_LIBRARY=off) or HOME is not set"};
  SqliteApi sqlite;
  std::optional<DiskLibrary> library;
  try {
    library.emplace(sqlite, *path, DiskLibrary::Access::ReadExisting);
  } catch (const LibraryFault& fault) {
    throw ToolError{*path + ": " + fault.what()};
  }
  SiteOptions siteOptions{options.readOnly,
                          options.port,
                          loopback,
                          loopback ? "" : RandomHex(16),
                          environment,
                          RenderToolFor(environment),
                          HelperProgram("quillmark-dfxml")};
  const StopSignals stop;
  Site site(*library, siteOptions);
  const std::optional<HttpServer> server = Listening(site, addresses, !options.listen);
  // Until now every request was refused, as none could name the port in its Host.
  site.ListenOn(server->Port());
  std::printf("%s: serving %s%s\n", kTool, path->c_str(), options.readOnly ? " (read only)" : "");
  for (const std::string& address : server->Addresses()) {
    std::printf(
        "  http://%s:%d/%s\n", address.c_str(), server->Port(),
        siteOptions.accessToken.empty() ? "" : ("?token=" + siteOptions.accessToken).c_str());
  }
  std::printf("Ctrl+C stops it.\n");
  std::fflush(stdout);
  stop.Wait();
  std::printf("%s: stopped\n", kTool);
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
