#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// Lengths on the printed page are counted in 1/1080 inch: every pitch (10, 12, 17.14 and 20 cpi,
// doubled or not) and every line spacing (n/216 and n/180 inch, 1/8 and 1/6 inch) is a whole
// number of these units, so a long job never drifts.
constexpr int kUnitsPerInch = 1080;

// The paper a stream may use, in inches: every position on it fits an int with room to spare
// (some 95,000 Letter sheets, far more than any box of labels takes).
constexpr int kPaperInches = 1'000'000;
constexpr int kPaperLength = kPaperInches * kUnitsPerInch;

// The printer the stream was written for.
struct EscpPrinter {
  int pins = 9;                         // ESC 3 n feeds n/216 inch on 9 pins, n/180 on 24
  int lineWidth = 8 * kUnitsPerInch;    // 80 columns at 10 cpi; text past it continues below
  int formLength = 11 * kUnitsPerInch;  // FF feeds to the top of the next form
};

enum class Script { Normal, Superscript, Subscript };

// Characters printed side by side in one style. Positions are measured from the left end of
// the print line and from the top of the first form.
struct TextRun {
  int x = 0;          // left edge of the first character cell
  int top = 0;        // top of the print line the run stands on
  int baseline = 0;   // where the characters stand
  int cellWidth = 0;  // advance per character: the pitch, doubled when expanded
  int height = 0;     // height of a character cell (smaller for super- and subscript)
  bool emphasised = false;
  bool doubleStrike = false;
  Script script = Script::Normal;
  int line = 0;      // the print line it stands on, counted from 0 at the start of the stream
  std::string text;  // CP437 bytes, one per cell

  bool operator==(const TextRun&) const = default;
};

// What the printer put on paper for one stream.
struct PrintedJob {
  std::vector<TextRun> runs;
  int length = 0;  // paper used: the print position after the last byte, or the foot of the
                   // lowest character when that is further down
  std::vector<int> lineTops{0};  // where each print line stands, whatever spacing fed it
  std::vector<int> formStarts;   // the print lines that a form feed moved to a fresh form
  bool paperRanOut = false;      // the stream went on past kPaperLength: the rest is not printed
};

// Interprets an Epson ESC/P byte stream as an FX-class (9 pins) or LQ-class (24 pins) printer
// would print it. Any byte sequence is accepted: unknown commands are skipped by their length.
PrintedJob InterpretEscp(std::string_view stream, const EscpPrinter& printer);

}  // namespace quillmark
