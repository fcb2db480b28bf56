#include "ui/edit_field.h"

#include <algorithm>
#include <cstdlib>

#include "ui/screen.h"
#include "ui/wait_for_key.h"

namespace quillmark {
namespace {

constexpr char kFieldStart = '\x10';  // ►
constexpr char kFieldEnd = '\x11';    // ◄

// Cursor shapes by start scan line: a low line for inserting, a full block for overwriting.
constexpr int kInsertCursor = 6;
constexpr int kOverwriteCursor = 1;

class FieldEditor {
 public:
  FieldEditor(Console& console, int row, int first, int width)
      : console_(console), row_(row), first_(first), width_(width) {}

  void Open(const std::string& value, bool showValue) {
    if (showValue) {
      text_ = value.substr(0, width_);
      cursor_ = Length();
      blank_ = false;
      PrintText(first_, text_);
    }
  }

  // Runs the editor until Enter and returns the text.
  std::string Run() {
    for (;;) {
      const Key key = NextKey();
      if (key.IsChar(keys::kEnter)) return text_;
      if (!Handle(key)) ErrorTone(console_);
    }
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }

  void PrintText(int column, const std::string& text) {
    console_.Locate(row_, column);
    console_.Print(text);
  }

  void Redisplay() { PrintText(first_, text_ + std::string(width_ - Length(), ' ')); }

  Key NextKey() {
    console_.Locate(row_, std::min(first_ + cursor_, VideoPage::kColumns));
    console_.ShowCursor(overwrite_ ? kOverwriteCursor : kInsertCursor);
    const Key key = WaitForKeyOrPaste(console_);
    console_.HideCursor();
    return key;
  }

  // The position of the last space among text[from] to text[to], or -1.
  int LastSpace(int from, int to) const {
    for (int i = to; i >= from; --i) {
      if (text_[i] == ' ') return i;
    }
    return -1;
  }
  // The position of the first space among text[from] to text[to], or -1.
  int FirstSpace(int from, int to) const {
    for (int i = from; i <= to; ++i) {
      if (text_[i] == ' ') return i;
    }
    return -1;
  }

  // Acts on one key; false when the key is refused.
  bool Handle(const Key& key) {
    if (key.kind == Key::Kind::Char) return HandleCharacter(key.code);
    if (key.kind == Key::Kind::Paste) return TypePaste(console_.machine().PastedText());
    return HandleExtended(key.code);
  }

  bool HandleCharacter(std::uint8_t code) {
    const int n = Length();
    switch (code) {
      case keys::kBackspace:
        if (cursor_ == 0) return false;
        text_.erase(--cursor_, 1);
        Redisplay();
        return true;
      case keys::kCtrlD:
        text_.erase(cursor_);
        Redisplay();
        return true;
      case keys::kCtrlT: {
        if (blank_ || cursor_ == n) return false;
        const int space = FirstSpace(cursor_, n - 2);
        text_.erase(cursor_, space < 0 ? std::string::npos : space - cursor_ + 1);
        Redisplay();
        return true;
      }
      case keys::kEsc:
        text_.clear();
        cursor_ = 0;
        blank_ = true;
        Redisplay();
        return true;
      default:
        if (code < keys::kSpace) return false;
        return Type(static_cast<char>(code));
    }
  }

  bool Type(char c) {
    const int n = Length();
    if (cursor_ == width_ || (!overwrite_ && cursor_ < n && n == width_)) return false;
    if (cursor_ == n) {
      text_ += c;
      PrintText(first_ + cursor_, std::string(1, c));
    } else if (overwrite_) {
      text_[cursor_] = c;
      PrintText(first_ + cursor_, std::string(1, c));
    } else {
      text_.insert(text_.begin() + cursor_, c);
      Redisplay();
    }
    ++cursor_;
    blank_ = false;
    return true;
  }

  // A paste is typed at the cursor as its characters would be, or refused whole when they
  // do not all fit: a command or a name is never taken cut short.
  bool TypePaste(const std::optional<std::string>& paste) {
    if (!paste) return false;
    const int n = Length();
    const int k = static_cast<int>(paste->size());
    if ((overwrite_ ? cursor_ : n) + k > width_) return false;
    if (k == 0) return true;
    text_.replace(cursor_, overwrite_ ? std::min(k, n - cursor_) : 0, *paste);
    cursor_ += k;
    blank_ = false;
    Redisplay();
    return true;
  }

  bool HandleExtended(std::uint8_t scanCode) {
    const int n = Length();
    switch (scanCode) {
      case scan::kDel:
        if (cursor_ == n) return false;
        text_.erase(cursor_, 1);
        Redisplay();
        return true;
      case scan::kLeft:
        if (cursor_ == 0) return false;
        --cursor_;
        return true;
      case scan::kRight:
        if (cursor_ == n) return false;
        ++cursor_;
        return true;
      case scan::kHome:
        if (blank_) return false;
        cursor_ = 0;
        return true;
      case scan::kEnd:
        if (blank_) return false;
        cursor_ = n;
        return true;
      case scan::kCtrlLeft:
        if (blank_ || cursor_ < 2) return false;
        cursor_ = LastSpace(0, cursor_ - 2) + 1;
        Redisplay();
        return true;
      case scan::kCtrlRight: {
        if (blank_ || cursor_ == n) return false;
        const int space = FirstSpace(cursor_, n - 2);
        cursor_ = space < 0 ? n : space + 1;
        Redisplay();
        return true;
      }
      case scan::kIns:
        overwrite_ = !overwrite_;
        return true;
      default:
        return false;
    }
  }

  Console& console_;
  const int row_;
  const int first_;  // the field's first column
  const int width_;
  std::string text_;
  int cursor_ = 0;     // offset of the cursor from the first column, 0 to the text's length
  bool blank_ = true;  // nothing typed since the field was opened empty or cleared with Esc
  bool overwrite_ = false;
};

}  // namespace

std::string EditField(Console& console, int row, int column, int width, Colours colours,
                      const std::string& prompt, const std::string& value) {
  console.SetColour(colours.fg, colours.bg);
  const int w = std::abs(width);
  const int allowance = prompt.empty() ? 0 : static_cast<int>(prompt.size()) + 2;
  if (column == 0) column = 40 - (w + allowance) / 2;
  const int first = column + allowance;
  console.Locate(row, column);
  console.Print(prompt);
  console.Locate(row, first - 1);
  console.Print(kFieldStart + std::string(w, ' ') + kFieldEnd);

  FieldEditor editor(console, row, first, w);
  editor.Open(value, width < 0);
  return editor.Run();
}

}  // namespace quillmark
