#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::testing {

// One cell of the model terminal: the character as UTF-8 (or, drawn in the line-drawing
// set, the VT100 byte with `lineDrawing` set) and its rendition as SGR numbers.
struct VtCell {
  std::string glyph = " ";
  bool lineDrawing = false;
  int fg = 39;  // 30-37, 90-97; 39 the terminal's own
  int bg = 49;  // 40-47; 49 the terminal's own
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// A small model of the VT terminal the renderer writes for (xterm, as tmux emulates it):
// cursor moves, autowrap in the last column, erases that paint the current background (bce),
// repeat, the line-drawing set (ESC ( 0, SO/SI with ESC ) 0), SGR, cursor visibility and
// shape, and the synchronized-update marks that end a frame. It is strict: a byte it does
// not know, a line feed that would scroll, or a relative horizontal move while the cursor
// waits to wrap (which terminals resolve differently) throws std::runtime_error.
class VtScreen {
 public:
  explicit VtScreen(int columns = 80, int rows = 25);

  // `frameEnd` runs after every ?2026l, with the screen as the frame left it.
  void Feed(std::string_view bytes, const std::function<void()>& frameEnd = {});

  const VtCell& At(int row, int column) const;  // 1-based
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorShown() const { return cursorShown_; }
  int cursorStyle() const { return cursorStyle_; }  // the DECSCUSR number last set

 private:
  void Byte(unsigned char byte, const std::function<void()>& frameEnd);
  void Print(const std::string& glyph);
  void Control(unsigned char byte);
  void Sequence(const std::function<void()>& frameEnd);
  void Graphics(const std::vector<int>& params);
  void Erase(int from, int to);
  int Param(const std::vector<int>& params, std::size_t i, int otherwise) const;
  void NoWrapPending(const char* move);

  int columns_;
  int rows_;
  std::vector<VtCell> cells_;
  VtCell pen_;  // the rendition in force
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  bool cursorShown_ = true;
  int cursorStyle_ = 0;
  bool g0LineDrawing_ = false;
  bool g1LineDrawing_ = false;
  bool shifted_ = false;  // SO: G1 in use
  std::string last_;      // the last character printed, for a repeat
  bool lastLineDrawing_ = false;
  enum class State { Ground, Escape, Designate, Csi } state_ = State::Ground;
  std::string sequence_;  // the escape or control sequence being read
  std::string utf8_;      // a character being read
};

}  // namespace quillmark::testing
