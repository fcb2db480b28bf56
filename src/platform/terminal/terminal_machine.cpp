#include "platform/terminal/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/machine/control_flow.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/ticks.h"
#include "platform/terminal/command_processor.h"
#include "platform/terminal/terminfo.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HostFd OpenTerminal() {
  // Started with its input or its output elsewhere (a file, a pipe, /dev/null), the program
  // would draw its screen and wait for keys on a terminal that nobody is looking at.
  if (!::isatty(STDIN_FILENO)) throw NoTerminal("standard input is not one");
  if (!::isatty(STDOUT_FILENO)) throw NoTerminal("standard output is not one");
  HostFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  // No controlling terminal (a new session): standard input is the terminal.
  if (!tty) tty = HostFd(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!tty) throw Failure(DosError::DeviceUnavailable);
  return tty;
}

// What the terminal named by TERM can do. One that cannot place the cursor would show the
// screen as one scrolling line.
TerminalCapabilities CapabilitiesOf(const std::string& type) {
  if (type.empty()) throw NoTerminal("TERM is not set");
  const std::optional<TerminalCapabilities> terminal = ReadTerminfo(type);
  if (!terminal) throw NoTerminal("TERM=" + type + " is not in the terminfo database");
  if (!terminal->cursorAddressing) throw NoTerminal("TERM=" + type + " cannot place the cursor");
  return *terminal;
}

std::string JoinArguments(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// ESCDELAY, in milliseconds as curses reads it, overrides how long a lone Esc waits.
double EscapeDelaySeconds(const char* escdelay) {
  if (escdelay == nullptr) return 0.025;
  char* end = nullptr;
  const long milliseconds = std::strtol(escdelay, &end, 10);
  if (end == escdelay || *end != '\0' || milliseconds < 0 || milliseconds > 10000) return 0.025;
  return milliseconds / 1000.0;
}

std::tm LocalNow(double* fraction) {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local;
  ::localtime_r(&now.tv_sec, &local);
  if (fraction != nullptr) *fraction = now.tv_nsec / 1e9;
  return local;
}

double SecondsSinceMidnight() {
  double fraction = 0;
  const std::tm local = LocalNow(&fraction);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

constexpr std::uint8_t kCtrlC = 3;  // the keys that raise no signal in raw mode
constexpr std::uint8_t kCtrlZ = 26;

}  // namespace

TerminalMachine::TerminalMachine(int argc, char** argv)
    : environment_(ProcessEnvironment()),
      commandTail_(JoinArguments(argc, argv)),
      tty_(OpenTerminal()),
      mouse_(TerminalReportsMouse(Environment("TERM"), UpperCase(Environment("QM4_MOUSE")))),
      speaker_(Environment("TERM") == "linux"),
      session_(tty_.get(), mouse_.present(), speaker_.Restore()),
      renderer_(RenderStyleOf(environment_), CapabilitiesOf(Environment("TERM"))),
      decoder_(EscapeDelaySeconds(std::getenv("ESCDELAY"))) {
  session_.Enter();
  MeasureWindow();
  Repaint();
}

TerminalMachine::~TerminalMachine() {
  // The last picture stays above the shell prompt: the farewell line, the fatal report.
  Present();
  session_.Leave(Renderer::LeavePosition(page_));
}

std::string TerminalMachine::Environment(const char* name) const {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void TerminalMachine::Write(std::string_view bytes) {
  // A terminal that has gone shows nothing; the hang-up ends the program.
  WriteAll(tty_.get(), bytes);
}

bool TerminalMachine::MeasureWindow() {
  winsize size{};
  const int rows = rows_;
  const int columns = columns_;
  if (::ioctl(tty_.get(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  tooSmall_ = rows_ < VideoPage::kRows || columns_ < VideoPage::kColumns;
  return rows_ != rows || columns_ != columns;
}

void TerminalMachine::Repaint() {
  renderer_.Invalidate(columns_);
  shown_.reset();
  requestShown_ = false;
}

void TerminalMachine::Present() {
  if (tooSmall_) {
    if (!requestShown_) Write(Renderer::EnlargeRequest(rows_, columns_));
    requestShown_ = true;
    return;
  }
  // Most presents come from waits and polls with nothing drawn since the frame before.
  const ShownPage now{page_.version(), page_.cursorRow, page_.cursorColumn, page_.cursorShape};
  if (shown_ == now) return;
  Write(renderer_.Frame(page_));
  shown_ = now;
}

bool TerminalMachine::Read() {
  char buffer[4096];
  bool got = false;
  for (;;) {
    const ssize_t n = RetryInterrupted([&] { return ::read(tty_.get(), buffer, sizeof buffer); });
    if (n <= 0) return got;
    got = true;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), Now());
    if (n < static_cast<ssize_t>(sizeof buffer)) return got;
  }
}

void TerminalMachine::Collect() {
  decoder_.Tick(Now());
  while (std::optional<InputEvent> event = decoder_.Next()) {
    // With ISIG off the terminal turns no key into a signal: Ctrl+C and Ctrl+Z do here what
    // SIGINT and SIGTSTP do, in every state.
    if (const Key* key = std::get_if<Key>(&*event); key && key->IsChar(kCtrlC)) {
      endingSignal_ = SIGINT;
      throw ProgramInterrupted{SIGINT};
    }
    if (const Key* key = std::get_if<Key>(&*event); key && key->IsChar(kCtrlZ)) {
      Suspend();
      continue;
    }
    // Typed at the request to enlarge the terminal, with the page out of sight: acting on
    // it would change what nobody can see.
    if (tooSmall_) continue;
    if (const Key* key = std::get_if<Key>(&*event)) {
      keys_.push_back(*key);
    } else if (const PasteEvent* paste = std::get_if<PasteEvent>(&*event)) {
      keys_.push_back(Key::Paste());
      pastes_.push_back(paste->text);
    } else {
      mouse_.Report(std::get<MouseReport>(*event));
    }
  }
}

void TerminalMachine::Pump(std::optional<double> timeout) {
  Write(speaker_.Due(Now()));
  pollfd watched[2] = {{tty_.get(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
  const int milliseconds =
      timeout ? static_cast<int>(std::ceil(std::max(*timeout, 0.0) * 1000)) : -1;
  if (::poll(watched, 2, milliseconds) < 0) return;  // a signal came: its byte is read next
  if ((watched[1].revents & POLLIN) != 0) HandleSignals();
  const bool got = (watched[0].revents & POLLIN) != 0 && Read();
  if (!got && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    endingSignal_ = SIGHUP;  // the terminal is gone: nobody is left to answer
    throw ProgramInterrupted{SIGHUP};
  }
  Collect();
}

std::optional<double> TerminalMachine::NextDeadline(std::optional<double> wakeAt) const {
  for (const std::optional<double> deadline : {decoder_.Deadline(), speaker_.Deadline()}) {
    if (deadline && (!wakeAt || *deadline < *wakeAt)) wakeAt = deadline;
  }
  return wakeAt;
}

void TerminalMachine::WaitForInput(std::optional<double> until) {
  // The input the waiting loop reads: what it has looked at since the last wait, or all of
  // it. A click that a loop of keys never reads would otherwise wake it without end.
  heldRepeats_ = false;
  bool keys = std::exchange(keysRead_, false);
  bool mouse = std::exchange(mouseRead_, false);
  if (!keys && !mouse) keys = mouse = true;
  std::optional<double> wakeAt;
  if (until) wakeAt = Now() + (TickAtOrAfter(*until) - SecondsSinceMidnight());
  Present();
  for (;;) {
    if ((keys && !keys_.empty()) || (mouse && mouse_.hasNews())) return;
    const double now = Now();
    if (wakeAt && now >= *wakeAt) return;
    const std::optional<double> next = NextDeadline(wakeAt);
    Pump(next ? std::optional<double>(*next - now) : std::nullopt);
  }
}

void TerminalMachine::HandleSignals() {
  for (int signal : signals_.Take()) {
    switch (signal) {
      case SIGWINCH:
        MeasureWindow();
        Repaint();
        Present();
        break;
      case SIGTSTP:
        Suspend();
        break;
      case SIGCONT:
        // Stopped by something other than SIGTSTP: the shell may have changed the modes.
        session_.Leave("");
        Resume();
        break;
      default:
        endingSignal_ = signal;
        throw ProgramInterrupted{signal};
    }
  }
}

void TerminalMachine::Suspend() {
  session_.Leave(Renderer::LeavePosition(page_));
  ::raise(SIGSTOP);
  // Running again. The SIGCONT that woke the program is handled here, not once more.
  for (int signal : signals_.Take()) {
    if (signal != SIGCONT && signal != SIGTSTP) ::raise(signal);
  }
  Resume();
}

void TerminalMachine::Resume() {
  session_.Enter();
  MeasureWindow();
  Repaint();
  Present();
}

void TerminalMachine::ThrowIfInterrupted() {
  if (endingSignal_) throw ProgramInterrupted{*endingSignal_};
  HandleSignals();
}

Key TerminalMachine::PollKey() {
  keysRead_ = true;
  Present();
  Pump(0);
  if (keys_.empty()) return Key::None();
  const Key key = keys_.front();
  keys_.pop_front();
  if (key.kind == Key::Kind::Paste) {
    lastPaste_ = pastes_.front();
    pastes_.pop_front();
  }
  return key;
}

MouseRegisters TerminalMachine::MouseDriver(MouseRegisters registers) {
  if (registers.ax == 3 && mouse_.present()) {
    Present();
    Pump(0);
    const auto repeats = [this] { return mouse_.held() && !mouse_.hasNews(); };
    if (heldRepeats_ && repeats()) WaitForInput(std::nullopt);
    heldRepeats_ = repeats();
    mouseRead_ = true;
  }
  return mouse_.Driver(registers);
}

void TerminalMachine::Tone(int frequency, int ticks) {
  Present();
  // The rest of the run sounds from the polls that follow: input is never held up by a tone.
  Write(speaker_.Tone(frequency, ticks, Now()));
}

double TerminalMachine::Timer() {
  return QuantiseToTicks(SecondsSinceMidnight());
}

CalendarDate TerminalMachine::Today() {
  const std::tm local = LocalNow(nullptr);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void TerminalMachine::RunCommandProcessor(const std::string& commandLine) {
  Present();
  session_.Leave(Renderer::LeavePosition(page_));
  // The terminal is taken back however the command ends, and what it wrote stays on the
  // screen: only the cells the program writes afterwards are drawn over it.
  struct TakeBack {
    TerminalMachine& machine;
    ~TakeBack() {
      machine.session_.Enter();
      machine.renderer_.HandOver(machine.page_);
      machine.shown_.reset();
      if (machine.MeasureWindow()) machine.Repaint();
    }
  } takeBack{*this};
  quillmark::RunCommandProcessor(Environment("SHELL"), commandLine,
                                 EnvironmentValue(environment_, "ENV"));
}

}  // namespace quillmark
