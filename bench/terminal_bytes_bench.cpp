// Bytes sent to the terminal for a working session of the real program (menus, Read, five
// disk comments, ten file comments, View files scrolled and a file marked, Print Label, the
// configuration editor, Quit), recorded from its pty by bench/record-terminal-session.sh:
// bench/run-benchmarks.sh records it from the build under test. The recording is
// replayed into a model terminal to recover each frame the program showed; the same frames
// are then drawn by our renderer and, as the reference, by ncurses, both for xterm-256color
// as its terminfo entry describes it. The figure is ours over ncurses', per part of the
// session and over all (below 1: we send less).
//
//   BUILD/bench/terminal_bytes_bench [RECORDING]     (default: bench/terminal_session.rec)
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/video_page.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminfo.h"
#include "platform/text/cp437.h"
#include "support/vt_screen.h"

namespace quillmark {
namespace {

constexpr char kTerminal[] = "xterm-256color";

struct Segment {
  std::string name;
  std::vector<VideoPage> frames;
};

[[noreturn]] void Stop(const std::string& why) {
  std::fprintf(stderr, "terminal_bytes_bench: %s\n", why.c_str());
  std::exit(1);
}

// The DOS colour an SGR colour number stands for; the terminal's own as light grey on black.
int DosColour(int sgr, int (*sgrOf)(int), int count, int otherwise) {
  for (int colour = 0; colour < count; ++colour) {
    if (sgrOf(colour) == sgr) return colour;
  }
  return otherwise;
}

VideoPage PageOf(const testing::VtScreen& screen) {
  VideoPage page;
  for (int row = 1; row <= VideoPage::kRows; ++row) {
    for (int column = 1; column <= VideoPage::kColumns; ++column) {
      const testing::VtCell& cell = screen.At(row, column);
      const std::string ch = Utf8ToCp437(cell.glyph, '?');
      const int fg = DosColour(cell.fg, SgrForeground, 16, 7);
      const int bg = DosColour(cell.bg, SgrBackground, 8, 0);
      page.At(row, column) = {static_cast<std::uint8_t>(ch[0]),
                              static_cast<std::uint8_t>(fg | bg << 4 | (cell.blink ? 0x80 : 0))};
    }
  }
  page.cursorRow = screen.cursorRow();
  page.cursorColumn = screen.cursorColumn();
  page.cursorShape = !screen.cursorShown()       ? CursorShape::Hidden
                     : screen.cursorStyle() == 3 ? CursorShape::Underline
                                                 : CursorShape::Block;
  return page;
}

// The recording: "segment NAME LENGTH" lines, each followed by that many bytes.
std::vector<Segment> ReplaySession(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Stop("no recording at " + path);
  testing::VtScreen screen;
  std::vector<Segment> segments;
  std::string word;
  while (file >> word) {
    std::size_t length = 0;
    Segment segment;
    file >> segment.name >> length;
    file.get();
    std::string bytes(length, '\0');
    if (word != "segment" || !file.read(bytes.data(), static_cast<std::streamsize>(length))) {
      Stop("a damaged recording");
    }
    screen.Feed(bytes, [&] { segment.frames.push_back(PageOf(screen)); });
    segments.push_back(std::move(segment));
  }
  return segments;
}

std::size_t OurBytes(const std::vector<VideoPage>& frames, Renderer& renderer) {
  std::size_t bytes = 0;
  for (const VideoPage& frame : frames) bytes += renderer.Frame(frame).size();
  return bytes;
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

// One frame through ncurses: every cell put into stdscr, the cursor placed, one refresh,
// which sends what ncurses finds changed.
void CursesFrame(const VideoPage& frame) {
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
  constexpr int kVisibility[] = {0, 1, 2};  // Hidden, Underline, Block
  curs_set(kVisibility[static_cast<int>(frame.cursorShape)]);
  move(frame.cursorRow - 1, frame.cursorColumn - 1);
  refresh();
}

// The bytes ncurses sends for each segment's frames, drawn one after the other.
std::vector<std::size_t> CursesBytes(const std::vector<Segment>& segments) {
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm(kTerminal, out, in);
  if (screen == nullptr) Stop(std::string("ncurses does not know ") + kTerminal);
  start_color();
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) init_pair(1 + fg * 8 + bg, CursesColour(fg), CursesColour(bg));
  }
  std::vector<std::size_t> bytes;
  long before = 0;
  for (const Segment& segment : segments) {
    for (const VideoPage& frame : segment.frames) CursesFrame(frame);
    std::fflush(out);
    bytes.push_back(static_cast<std::size_t>(std::ftell(out) - before));
    before = std::ftell(out);
  }
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return bytes;
}

void Report(const std::string& what, std::size_t frames, std::size_t ours, std::size_t curses,
            double goal) {
  const double ratio = static_cast<double>(ours) / static_cast<double>(curses);
  std::printf(
      "  %-10s %4zu frames: ours %6zu bytes, ncurses %6zu, ratio %.2f (goal at most %.2f%s)\n",
      what.c_str(), frames, ours, curses, ratio, goal, ratio <= goal ? ", met" : "");
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  using namespace quillmark;
  std::setlocale(LC_ALL, "C.UTF-8");
  // bench/run-benchmarks.sh records the session from the build under test and names it here.
  const std::vector<Segment> segments =
      ReplaySession(argc > 1 ? argv[1] : QM_SOURCE_DIR "/bench/terminal_session.rec");
  const std::optional<TerminalCapabilities> terminal = ReadTerminfo(kTerminal);
  if (!terminal) Stop(std::string("no terminfo entry for ") + kTerminal);
  Renderer renderer({}, *terminal);
  const std::vector<std::size_t> curses = CursesBytes(segments);
  std::printf(
      "terminal bytes to draw the same frames of a recorded session (read, five disk comments, "
      "ten file comments, view and mark, print, edit the configuration, quit) on %s, our "
      "renderer / ncurses:\n",
      kTerminal);
  std::size_t frames = 0, oursTotal = 0, cursesTotal = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::size_t ours = OurBytes(segments[i].frames, renderer);
    Report(segments[i].name, segments[i].frames.size(), ours, curses[i], 1.0);
    frames += segments[i].frames.size();
    oursTotal += ours;
    cursesTotal += curses[i];
  }
  Report("overall", frames, oursTotal, cursesTotal, 0.85);
  return 0;
}
