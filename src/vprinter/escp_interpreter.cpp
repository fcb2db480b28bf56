#include "vprinter/escp_interpreter.h"

#include <algorithm>
#include <cstddef>

namespace quillmark {
namespace {

// The draft character cell: 9 dots of 1/72 inch, 7 of them above the baseline. Super- and
// subscript characters are two thirds as high, in the upper or lower part of the cell.
constexpr int kCellHeight = kUnitsPerInch / 8;
constexpr int kScriptHeight = kCellHeight * 2 / 3;
constexpr int AscentOf(int height) {
  return height * 7 / 9;
}

constexpr int kPica = kUnitsPerInch / 10;                // 10 cpi
constexpr int kElite = kUnitsPerInch / 12;               // 12 cpi
constexpr int kCondensedPica = kUnitsPerInch * 7 / 120;  // 17.14 cpi
constexpr int kCondensedElite = kUnitsPerInch / 20;      // 20 cpi
constexpr int kTabColumns = 8;                           // the power-on tab stops

constexpr char kEsc = 0x1B;

// How the bytes after an ESC command are counted.
enum class Tail {
  Fixed,        // a fixed number of parameter bytes
  Columns,      // nL nH, then one byte per graphics column (ESC K, L, Y, Z)
  StarColumns,  // m nL nH, then 1, 3 or 6 bytes per column as mode m says (ESC *)
  NineDot,      // m nL nH, then two bytes per column (ESC ^)
  NulList,      // a list ended by NUL (ESC D, ESC B)
  Channel,      // a channel byte, then a list ended by NUL (ESC b)
  PageLength,   // n, or NUL and n (ESC C)
  Extended,     // x nL nH, then nL + 256 nH bytes (ESC ( ...)
  Download,     // NUL n m, then the character patterns (ESC &)
  Raster,       // c v h m nL nH, then the raster data (ESC .)
};

struct EscCommand {
  char command;
  Tail tail;
  int parameters;  // for Tail::Fixed
};

// The ESC/P commands of FX-, LQ- and ESC/P2-class printers with the length of what follows
// the command byte. A command missing here is taken to have no parameters.
constexpr EscCommand kCommands[] = {
    {'!', Tail::Fixed, 1},      {'-', Tail::Fixed, 1},       {'+', Tail::Fixed, 1},
    {'/', Tail::Fixed, 1},      {'3', Tail::Fixed, 1},       {'A', Tail::Fixed, 1},
    {'I', Tail::Fixed, 1},      {'J', Tail::Fixed, 1},       {'N', Tail::Fixed, 1},
    {'Q', Tail::Fixed, 1},      {'R', Tail::Fixed, 1},       {'S', Tail::Fixed, 1},
    {'U', Tail::Fixed, 1},      {'W', Tail::Fixed, 1},       {'a', Tail::Fixed, 1},
    {'h', Tail::Fixed, 1},      {'i', Tail::Fixed, 1},       {'j', Tail::Fixed, 1},
    {'k', Tail::Fixed, 1},      {'l', Tail::Fixed, 1},       {'m', Tail::Fixed, 1},
    {'p', Tail::Fixed, 1},      {'q', Tail::Fixed, 1},       {'r', Tail::Fixed, 1},
    {'s', Tail::Fixed, 1},      {'t', Tail::Fixed, 1},       {'w', Tail::Fixed, 1},
    {'x', Tail::Fixed, 1},      {'%', Tail::Fixed, 1},       {'\x19', Tail::Fixed, 1},
    {' ', Tail::Fixed, 1},      {'$', Tail::Fixed, 2},       {'\\', Tail::Fixed, 2},
    {'?', Tail::Fixed, 2},      {'c', Tail::Fixed, 2},       {'e', Tail::Fixed, 2},
    {'f', Tail::Fixed, 2},      {':', Tail::Fixed, 3},       {'X', Tail::Fixed, 3},
    {'K', Tail::Columns, 0},    {'L', Tail::Columns, 0},     {'Y', Tail::Columns, 0},
    {'Z', Tail::Columns, 0},    {'*', Tail::StarColumns, 0}, {'^', Tail::NineDot, 0},
    {'D', Tail::NulList, 0},    {'B', Tail::NulList, 0},     {'b', Tail::Channel, 0},
    {'C', Tail::PageLength, 0}, {'(', Tail::Extended, 0},    {'&', Tail::Download, 0},
    {'.', Tail::Raster, 0},
};

int Byte(std::string_view s, std::size_t at) {
  return at < s.size() ? static_cast<unsigned char>(s[at]) : 0;
}

int Word(std::string_view s, std::size_t at) {
  return Byte(s, at) + 256 * Byte(s, at + 1);
}

// Index after a list that a NUL ends (or the end of the stream).
std::size_t AfterNul(std::string_view s, std::size_t from) {
  const std::size_t nul = s.find('\0', from);
  return nul == std::string_view::npos ? s.size() + 1 : nul + 1;
}

int StarBytesPerColumn(int mode) {
  if (mode >= 32 && mode < 64) return 3;  // 24-dot modes
  if (mode >= 64) return 6;               // 48-dot modes
  return 1;
}

// User-defined characters: 12 bytes each on 9 pins; a0 a1 a2 and 3 bytes per column on 24.
std::size_t AfterDownload(std::string_view s, std::size_t from, int pins) {
  const int first = Byte(s, from + 1);
  const int last = Byte(s, from + 2);
  std::size_t at = from + 3;
  for (int ch = first; ch <= last && at < s.size(); ++ch) {
    at += pins == 9 ? 12 : 3 + 3 * static_cast<std::size_t>(Byte(s, at + 1));
  }
  return at;
}

// Raster graphics: m rows of h dots, plain (c = 0) or run-length coded (c = 1).
std::size_t AfterRaster(std::string_view s, std::size_t from) {
  const int coding = Byte(s, from);
  const std::size_t rowBytes = (static_cast<std::size_t>(Word(s, from + 4)) + 7) / 8;
  const std::size_t bytes = static_cast<std::size_t>(Byte(s, from + 3)) * rowBytes;
  std::size_t at = from + 6;
  if (coding == 0) return at + bytes;
  if (coding != 1) return at;
  for (std::size_t decoded = 0; decoded < bytes && at < s.size();) {
    const int counter = Byte(s, at);
    if (counter < 128) {  // counter + 1 bytes as they stand
      decoded += static_cast<std::size_t>(counter) + 1;
      at += static_cast<std::size_t>(counter) + 2;
    } else {  // one byte repeated 257 - counter times
      decoded += 257 - static_cast<std::size_t>(counter);
      at += 2;
    }
  }
  return at;
}

// Index after the sequence whose command byte stands at `at`; past the end of the stream when
// the sequence is cut short.
std::size_t SequenceEnd(std::string_view s, std::size_t at, int pins) {
  const std::size_t p = at + 1;  // first parameter byte
  const char command = s[at];
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const EscCommand& c) { return c.command == command; });
  if (found == std::end(kCommands)) return p;
  switch (found->tail) {
    case Tail::Fixed:
      return p + static_cast<std::size_t>(found->parameters);
    case Tail::Columns:
      return p + 2 + static_cast<std::size_t>(Word(s, p));
    case Tail::StarColumns:
      return p + 3 + static_cast<std::size_t>(Word(s, p + 1)) * StarBytesPerColumn(Byte(s, p));
    case Tail::NineDot:
      return p + 3 + 2 * static_cast<std::size_t>(Word(s, p + 1));
    case Tail::NulList:
      return AfterNul(s, p);
    case Tail::Channel:
      return AfterNul(s, p + 1);
    case Tail::PageLength:
      return p + (p < s.size() && s[p] == '\0' ? 2 : 1);
    case Tail::Extended:
      return p + 3 + static_cast<std::size_t>(Word(s, p + 1));
    case Tail::Download:
      return AfterDownload(s, p, pins);
    case Tail::Raster:
      return AfterRaster(s, p);
  }
  return p;
}

// A switch given as 0/1 or as the digits "0"/"1"; other values leave the mode as it is.
enum class Switch { On, Off, Neither };
Switch SwitchOf(int n) {
  if (n == 1 || n == '1') return Switch::On;
  if (n == 0 || n == '0') return Switch::Off;
  return Switch::Neither;
}

struct Mode {
  bool elite = false;
  bool condensed = false;
  bool expanded = false;         // ESC W 1: until ESC W 0
  bool expandedOneLine = false;  // SO: until the line ends or DC4
  bool emphasised = false;
  bool doubleStrike = false;
  Script script = Script::Normal;
  int lineSpacing = kUnitsPerInch / 6;
};

class Interpreter {
 public:
  explicit Interpreter(const EscpPrinter& printer) : printer_(printer) {}

  PrintedJob Run(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && y_ <= kPaperLength) i = Step(s, i);
    job_.paperRanOut = i < s.size();
    job_.length = std::max(job_.length, y_);
    return std::move(job_);
  }

 private:
  // Acts on the byte at `i` (with its parameters) and returns the index of the next one.
  std::size_t Step(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b != kEsc) {
      Control(b);
      return i + 1;
    }
    if (i + 1 >= s.size()) return s.size();
    const std::size_t end = SequenceEnd(s, i + 1, printer_.pins);
    if (end > s.size()) return s.size();  // cut short: the printer still waits for it
    Escape(s[i + 1], Byte(s, i + 2));
    return end;
  }

  void Control(unsigned char b) {
    switch (b) {
      case '\r':
        CarriageReturn();
        break;
      case '\n':
      case '\v':
        LineFeed();
        break;
      case '\f':
        FormFeed();
        break;
      case '\t':
        Tab();
        break;
      case '\b':
        x_ = std::max(0, x_ - CellWidth());
        break;
      case 0x0E:
        mode_.expandedOneLine = true;
        break;  // SO
      case 0x0F:
        mode_.condensed = true;
        break;  // SI
      case 0x12:
        mode_.condensed = false;
        break;  // DC2
      case 0x14:
        mode_.expandedOneLine = false;
        break;  // DC4
      default:
        if (b >= 32 && b != 127) Print(b);
    }
  }

  void Escape(char command, int n) {
    switch (command) {
      case '@':
        mode_ = Mode{};
        break;
      case 0x0E:
        mode_.expandedOneLine = true;
        break;  // ESC SO
      case 0x0F:
        mode_.condensed = true;
        break;  // ESC SI
      case 'W':
        SetSwitch(mode_.expanded, n);
        if (SwitchOf(n) == Switch::Off) mode_.expandedOneLine = false;  // ends SO's too
        break;
      case 'E':
        mode_.emphasised = true;
        break;
      case 'F':
        mode_.emphasised = false;
        break;
      case 'G':
        mode_.doubleStrike = true;
        break;
      case 'H':
        mode_.doubleStrike = false;
        break;
      case 'S':
        if (SwitchOf(n) != Switch::Neither) {
          mode_.script = SwitchOf(n) == Switch::On ? Script::Subscript : Script::Superscript;
        }
        break;
      case 'T':
        mode_.script = Script::Normal;
        break;
      case '3':
        mode_.lineSpacing = n * kUnitsPerInch / (printer_.pins == 24 ? 180 : 216);
        break;
      case '0':
        mode_.lineSpacing = kUnitsPerInch / 8;
        break;
      case '2':
        mode_.lineSpacing = kUnitsPerInch / 6;
        break;
      case 'P':
        mode_.elite = false;
        break;
      case 'M':
        mode_.elite = true;
        break;
      default:
        break;  // skipped: its parameters were counted by SequenceEnd
    }
  }

  static void SetSwitch(bool& flag, int n) {
    if (SwitchOf(n) != Switch::Neither) flag = SwitchOf(n) == Switch::On;
  }

  int CellWidth() const {
    int width = mode_.condensed ? (mode_.elite ? kCondensedElite : kCondensedPica)
                                : (mode_.elite ? kElite : kPica);
    return mode_.expanded || mode_.expandedOneLine ? 2 * width : width;
  }

  void CarriageReturn() {
    x_ = 0;
    mode_.expandedOneLine = false;
  }

  void LineFeed() {
    CarriageReturn();
    y_ += mode_.lineSpacing;
    job_.lineTops.push_back(y_);
  }

  void FormFeed() {
    CarriageReturn();
    const int form = std::max(1, printer_.formLength);
    y_ = (y_ / form + 1) * form;
    job_.formStarts.push_back(static_cast<int>(job_.lineTops.size()));
    job_.lineTops.push_back(y_);
  }

  void Tab() {
    const int stop = kTabColumns * CellWidth();
    const int next = (x_ / stop + 1) * stop;
    if (next < printer_.lineWidth) x_ = next;
  }

  void Print(unsigned char ch) {
    if (x_ > 0 && x_ + CellWidth() > printer_.lineWidth) LineFeed();  // the line is full
    const TextRun style = Style();
    if (job_.runs.empty() || !Continues(job_.runs.back(), style)) job_.runs.push_back(style);
    TextRun& run = job_.runs.back();
    run.text += static_cast<char>(ch);
    x_ += run.cellWidth;
    job_.length = std::max(job_.length, run.top + kCellHeight);
  }

  // An empty run in the current style at the print position.
  TextRun Style() const {
    TextRun run;
    run.x = x_;
    run.top = y_;
    run.line = static_cast<int>(job_.lineTops.size()) - 1;
    run.cellWidth = CellWidth();
    run.script = mode_.script;
    run.height = mode_.script == Script::Normal ? kCellHeight : kScriptHeight;
    const int offset = mode_.script == Script::Subscript ? kCellHeight - kScriptHeight : 0;
    run.baseline = y_ + offset + AscentOf(run.height);
    run.emphasised = mode_.emphasised;
    run.doubleStrike = mode_.doubleStrike;
    return run;
  }

  static bool Continues(const TextRun& run, const TextRun& next) {
    const int end = run.x + static_cast<int>(run.text.size()) * run.cellWidth;
    return end == next.x && run.top == next.top && run.cellWidth == next.cellWidth &&
           run.script == next.script && run.emphasised == next.emphasised &&
           run.doubleStrike == next.doubleStrike;
  }

  EscpPrinter printer_;
  Mode mode_;
  int x_ = 0;
  int y_ = 0;
  PrintedJob job_;
};

}  // namespace

PrintedJob InterpretEscp(std::string_view stream, const EscpPrinter& printer) {
  return Interpreter(printer).Run(stream);
}

}  // namespace quillmark
