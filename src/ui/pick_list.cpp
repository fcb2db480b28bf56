#include "ui/pick_list.h"

#include <algorithm>
#include <cmath>

#include "platform/text/characters.h"
#include "ui/screen.h"
#include "ui/scroll_region.h"
#include "ui/wait_for_key.h"
#include "ui/window.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kHighlight = WindowAttribute({colours::kBlack, colours::kLightGrey});

// Scroll indicator symbols.
constexpr char kOnlyEntry = '\x08';  // ◘
constexpr char kAtTop = '\x19';      // ↓
constexpr char kAtBottom = '\x18';   // ↑
constexpr char kBetween = '\x12';    // ↕

class Picker {
 public:
  Picker(Console& console, const PickListOptions& options, int rows,
         const std::vector<std::string>& list)
      : console_(console),
        top_(options.topLeft.row),
        left_(options.topLeft.column),
        right_(options.topLeft.column + options.width + 5),
        itemAttr_(WindowAttribute(options.items)),
        frameAttr_(WindowAttribute(options.frameColours)),
        count_(static_cast<int>(list.size())),
        rows_(rows),
        width_(options.width),
        list_(list),
        marking_(options.marking),
        marks_(list.size(), false) {}

  PickListResult Run() {
    DrawPage();
    for (;;) {
      const Key key = WaitForKey(console_);
      if (key.IsChar(keys::kEnter)) return {current_, marks_};
      if (!Handle(key)) ErrorTone(console_);
    }
  }

 private:
  const std::string& Entry(int i) const { return list_[i - 1]; }

  std::string Line(int i) const {
    const bool marked = marks_[i - 1];
    const int padding = width_ - static_cast<int>(Entry(i).size());
    return (marked ? ">" : " ") + Entry(i) + Repeat(padding, ' ') + (marked ? "<" : " ");
  }

  void WriteLine(int i, int row, std::uint8_t attr) {
    VideoWrite(console_, Line(i), top_ + row, left_ + 1, attr);
  }
  void Highlight() { WriteLine(current_, row_, kHighlight); }
  void Unhighlight() { WriteLine(current_, row_, itemAttr_); }

  void DrawPage() {
    for (int i = 1; i <= rows_; ++i) WriteLine(first_ + i - 1, i, itemAttr_);
    Highlight();
    UpdateIndicator();
  }

  void UpdateIndicator() {
    if (indicatorRow_ != 0) VideoWrite(console_, " ", top_ + indicatorRow_, right_ - 1, frameAttr_);
    char symbol = kBetween;
    if (count_ == 1) {
      symbol = kOnlyEntry;
    } else if (current_ == 1) {
      symbol = kAtTop;
    } else if (current_ == count_) {
      symbol = kAtBottom;
    }
    indicatorRow_ = 1;
    if (count_ != 1 && current_ != 1) {
      // The entries per row are kept in single precision; rounded up there, they put the
      // indicator of an entry that falls exactly between two rows on the upper one.
      const float perRow = static_cast<float>(count_) / static_cast<float>(rows_);
      const double position = current_ / static_cast<double>(perRow) + 0.5;
      indicatorRow_ = std::max(static_cast<int>(std::floor(position)), 1);
    }
    VideoWrite(console_, std::string(1, symbol), top_ + indicatorRow_, right_ - 1, frameAttr_);
  }

  // One line down or up; past the edge of the page the rectangle scrolls by one line.
  void Step(int direction) {
    Unhighlight();
    current_ += direction;
    row_ += direction;
    if (row_ > rows_ || row_ < 1) {
      row_ = std::clamp(row_, 1, rows_);
      first_ += direction;
      ScrollRegion(console_, {top_ + 1, left_ + 1, top_ + rows_, right_ - 3}, 1, direction,
                   Entry(current_));
    }
    Highlight();
    UpdateIndicator();
  }

  // Acts on one key other than Enter; false when the key is refused.
  bool Handle(const Key& key) {
    // The key is judged by its last character, so Alt+D marks as the space bar does.
    if (key.code == keys::kSpace && marking_) {
      marks_[current_ - 1].flip();
      DrawPage();
      return true;
    }
    if (key.kind != Key::Kind::Extended) return false;
    switch (key.code) {
      case scan::kDown:
        if (current_ == count_) return false;
        Step(1);
        return true;
      case scan::kUp:
        if (current_ == 1) return false;
        Step(-1);
        return true;
      case scan::kHome:
        if (current_ == 1) return false;
        current_ = row_ = first_ = 1;
        DrawPage();
        return true;
      case scan::kEnd:
        if (current_ == count_) return false;
        current_ = count_;
        row_ = std::min(count_, rows_);
        first_ = count_ - row_ + 1;
        DrawPage();
        return true;
      case scan::kPgUp:
        MovePage(first_ - rows_);
        return true;
      case scan::kPgDn:
        MovePage(first_ + rows_);
        return true;
      default:
        return false;
    }
  }

  // Moves the page as far towards `wanted` as the list allows, keeping the highlight on the
  // same screen row; the tone says that it could not go all the way.
  void MovePage(int wanted) {
    first_ = std::clamp(wanted, 1, count_ - rows_ + 1);
    if (first_ != wanted) ErrorTone(console_);
    current_ = first_ + row_ - 1;
    DrawPage();
  }

  Console& console_;
  const int top_, left_, right_;
  const std::uint8_t itemAttr_, frameAttr_;
  const int count_, rows_, width_;
  const std::vector<std::string>& list_;
  const bool marking_;
  std::vector<bool> marks_;
  int current_ = 1;       // the highlighted entry
  int row_ = 1;           // its row within the page, 1 to rows
  int first_ = 1;         // the entry at the top of the page
  int indicatorRow_ = 0;  // where the indicator stands; 0 before it is first drawn
};

}  // namespace

PickListResult PickList(Console& console, const PickListOptions& options,
                        const std::vector<std::string>& list) {
  const int rows = std::min(options.rows, static_cast<int>(list.size()));
  const auto [top, left] = options.topLeft;
  const Rect window{top, left, top + rows + 1, left + options.width + 5};
  DrawWindow(console, window, options.frame, options.frameColours, options.title);
  const int dividerColumn = window.right - 2;
  DrawDivider(console, {top, dividerColumn, window.bottom, dividerColumn}, options.frame.style,
              Orientation::Vertical, options.frameColours);
  Picker picker(console, options, rows, list);
  return picker.Run();
}

}  // namespace quillmark
