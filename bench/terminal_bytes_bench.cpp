// Bytes sent to the terminal for a recorded session: the frames the program shows while it
// goes through the demo's whole flow (read, comments, exclusion, format, stock, copies,
// print, the other two configurations, quit), drawn by our renderer and, as the reference, by
// ncurses updating the same frames on an xterm-256color. The figure is ours over ncurses' (below 1:
// we send less).
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/video_page.h"
#include "platform/terminal/renderer.h"
#include "platform/text/cp437.h"
#include "shell/app.h"
#include "shell/start_up.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// The scripted machine, keeping a copy of the page each time the program is about to wait
// for input, which is when the terminal machine presents it.
class RecordingMachine : public ScriptedMachine {
 public:
  Key PollKey() override {
    Record();
    return ScriptedMachine::PollKey();
  }
  MouseRegisters MouseDriver(MouseRegisters registers) override {
    if (registers.ax == 3) Record();
    return ScriptedMachine::MouseDriver(registers);
  }
  const std::vector<VideoPage>& frames() const { return frames_; }

 private:
  void Record() {
    const VideoPage& page = Video();
    if (!frames_.empty() && SamePicture(frames_.back(), page)) return;
    frames_.push_back(page);
  }
  static bool SamePicture(const VideoPage& a, const VideoPage& b) {
    return a.cells() == b.cells() && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn && a.cursorShape == b.cursorShape;
  }

  std::vector<VideoPage> frames_;
};

// The keys of the end-to-end flow (tests/e2e/full_flow.sh), as a user types them.
void ScriptFlow(ScriptedMachine& machine) {
  machine.Keys("\r");  // Read Drive A
  machine.Keys("c2^Quillmark demo disk\rGames, letters and the 1993 budget\r\r\r\r");
  machine.Keys("c1Starts the demo machine\rBudget for 1993\rChess for two players\r\r");
  machine.Keys("Games and saved games\rLetter to the bank\r*\r");
  machine.Keys("r3");  // View files: SECRET.DAT, the thirteenth, left off
  for (int down = 0; down < 12; ++down) machine.Press(Key::Extended(scan::kDown));
  machine.Keys(" \r");
  machine.Keys("f4s3l4\b2\rr2");  // Name/Comment, stock 3, two copies, print
  machine.Keys("l1");             // SLEEVE.CFG, the third in the chooser
  machine.Press(Key::Extended(scan::kDown)).Press(Key::Extended(scan::kDown));
  machine.Keys(" \rd2q1");  // DRIVEB.CFG with drive B, quit
}

std::vector<VideoPage> RecordSession() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_terminal_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy(QM_SOURCE_DIR "/demo/home", dir / "home");
  const std::string image = (dir / "floppy.img").string();
  const std::string make = QM_SOURCE_DIR "/demo/make-floppy.sh '" + image + "' >/dev/null";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "could not make the demo floppy\n");
    std::exit(1);
  }
  RecordingMachine machine;
  machine.SetEnvironment({"QM4=" + (dir / "home").string(), "QM4_A=" + image,
                          "QM4_LPT1=" + (dir / "LPT1.PRN").string()});
  machine.SetToday({1993, 4, 12});
  ScriptFlow(machine);
  LibraryService library;  // off: the terminal's bytes are measured, not the library
  App app(machine, library);
  const int status = RunQuillmark(app);
  std::filesystem::remove_all(dir);
  if (status != 0 || !machine.scriptDone()) {
    std::fprintf(stderr, "the recorded session did not end with Quit Program\n");
    std::exit(1);
  }
  return machine.frames();
}

struct OurOutput {
  std::size_t bytes = 0;
  std::size_t syncMarks = 0;  // of them, the synchronized-update marks ncurses does not send
};

OurOutput OurBytes(const std::vector<VideoPage>& frames) {
  constexpr std::string_view kMarks[] = {"\x1b[?2026h", "\x1b[?2026l"};
  Renderer renderer;
  OurOutput out;
  for (const VideoPage& frame : frames) {
    const std::string bytes = renderer.Frame(frame);
    out.bytes += bytes.size();
    for (std::string_view mark : kMarks) {
      for (auto at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + 1)) {
        out.syncMarks += mark.size();
      }
    }
  }
  return out;
}

// The code point of the glyph a CP437 byte shows.
wchar_t Glyph(std::uint8_t ch) {
  const std::string_view utf8 = Cp437ToUtf8(ch);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    default:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
}

// curses numbers the colours as ANSI does: red and blue swapped against DOS.
int CursesColour(int dos) {
  constexpr int kAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kAnsi[dos & 7] + (dos & 8);
}

// The same frames through ncurses: every cell of each frame put into stdscr, the cursor
// placed, then one refresh, which sends what ncurses finds changed.
std::size_t CursesBytes(const std::vector<VideoPage>& frames) {
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm("xterm-256color", out, in);
  if (screen == nullptr) {
    std::fprintf(stderr, "ncurses does not know xterm-256color\n");
    std::exit(1);
  }
  start_color();
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) init_pair(1 + fg * 8 + bg, CursesColour(fg), CursesColour(bg));
  }
  for (const VideoPage& frame : frames) {
    for (int row = 1; row <= VideoPage::kRows; ++row) {
      for (int column = 1; column <= VideoPage::kColumns; ++column) {
        const Cell& cell = frame.At(row, column);
        const wchar_t text[2] = {Glyph(cell.ch), 0};
        cchar_t glyph;
        setcchar(&glyph, text, (cell.attr & 0x80) ? A_BLINK : A_NORMAL,
                 static_cast<short>(1 + (cell.attr & 15) * 8 + ((cell.attr >> 4) & 7)), nullptr);
        // The bottom-right cell is written although curses reports that it cannot advance.
        mvadd_wch(row - 1, column - 1, &glyph);
      }
    }
    switch (frame.cursorShape) {
      case CursorShape::Hidden:
        curs_set(0);
        break;
      case CursorShape::Underline:
        curs_set(1);
        break;
      case CursorShape::Block:
        curs_set(2);
        break;
    }
    move(frame.cursorRow - 1, frame.cursorColumn - 1);
    refresh();
  }
  endwin();
  std::fflush(out);
  const long bytes = std::ftell(out);
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return static_cast<std::size_t>(bytes);
}

}  // namespace
}  // namespace quillmark

int main() {
  std::setlocale(LC_ALL, "C.UTF-8");
  const std::vector<quillmark::VideoPage> frames = quillmark::RecordSession();
  const quillmark::OurOutput ours = quillmark::OurBytes(frames);
  const std::size_t curses = quillmark::CursesBytes(frames);
  std::printf(
      "terminal bytes for %zu frames: ours %zu (%zu of them synchronized-update marks), "
      "ncurses %zu, ratio %.2f\n",
      frames.size(), ours.bytes, ours.syncMarks, curses,
      static_cast<double>(ours.bytes) / static_cast<double>(curses));
  return 0;
}
