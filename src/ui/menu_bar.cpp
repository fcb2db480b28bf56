#include "ui/menu_bar.h"

#include <algorithm>

#include "platform/text/characters.h"
#include "platform/text/cp437.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/wait_for_key.h"

namespace quillmark {
namespace {

// Yellow on red: frame, help line, pull-downs and items.
constexpr int kBarFg = colours::kYellow;
constexpr int kBarBg = colours::kRed;
constexpr int kHighlightFg = colours::kWhite;  // on the caller's foreground
constexpr int kMaxItems = 9;
constexpr int kClearedRows = 11;

std::string Bar(char left, char fill, char right) {
  return left + Repeat(78, fill) + right;
}

class Menu {
 public:
  Menu(Console& console, const MenuText& text, Colours screen, char shadeChar, bool mousePresent)
      : console_(console),
        text_(text),
        fg_(screen.fg),
        bg_(screen.bg),
        shadeChar_(static_cast<std::uint8_t>(shadeChar)),
        mousePresent_(mousePresent) {
    while (menuCount_ < static_cast<int>(text_.size()) && !text_[menuCount_][0].empty()) {
      hotKeys_ += HotKey(text_[menuCount_][0]);
      ++menuCount_;
    }
  }

  int Run(const std::string& menuTitle, int reopenMenu, int reopenItem) {
    DrawBar(menuTitle);
    menu_ = reopenMenu;
    item_ = reopenItem == 0 ? 1 : reopenItem;
    OpenPullDown();
    ShowTitleAndHelp();
    for (;;) {
      const std::string key = NextKey();
      if (key.size() == 2) {
        HandleExtended(static_cast<std::uint8_t>(key[1]));
        continue;
      }
      const char c = UpperCase(key[0]);
      if (c == keys::kEsc) return -1;
      if (c == keys::kEnter) return 10 * menu_ + item_;
      const int digit = c - '0';
      if (digit >= 1 && digit <= itemCount_) {
        item_ = digit;
        MoveHighlight();
        return 10 * menu_ + item_;
      }
      HandleHotKey(c);
    }
  }

 private:
  static char HotKey(const std::string& title) {
    const auto first = title.find_first_not_of(' ');
    return first == std::string::npos ? ' ' : UpperCase(title[first]);
  }

  const std::string& Title(int m) const { return text_[m][0]; }
  const std::string& Item(int k) const { return text_[menu_][k]; }

  // The column of menu m's title: the titles follow one another from column 2.
  int TitleColumn(int m) const {
    int column = 2;
    for (int i = 0; i < m; ++i) column += static_cast<int>(Title(i).size());
    return column;
  }

  void Print(int row, int column, int fg, int bg, const std::string& text) {
    PrintAt(console_, {row, column}, {fg, bg}, text);
  }

  void DrawBar(const std::string& menuTitle) {
    for (int row = 1; row <= kClearedRows; ++row) Print(row, 1, fg_, bg_, Repeat(80, ' '));
    const int length = static_cast<int>(menuTitle.size());
    const int pad = (78 - length) / 2;
    // When 78 - length is odd the extra rule stands right after the title.
    const int extra = 78 - 2 * pad - length;
    Print(1, 1, kBarFg, kBarBg,
          '\xD5' + Repeat(pad, '\xCD') + menuTitle + Repeat(extra + pad, '\xCD') + '\xB8');
    Print(2, 1, kBarFg, kBarBg, Bar('\xB3', ' ', '\xB3'));
    Print(3, 1, kBarFg, kBarBg, Bar('\xB3', ' ', '\xB3'));
    std::string titles;
    for (int m = 0; m < menuCount_; ++m) titles += Title(m);
    Print(2, 2, fg_, kBarBg, titles);
    Print(4, 1, kBarFg, kBarBg, Bar('\xD4', '\xCD', '\xBE'));
  }

  void OpenPullDown() {
    MouseHide(console_);
    // Erase the pull-down now shown (at the start a 6-cell stub of rows 4 and 5).
    for (int row = 4; row <= itemCount_ + 5; ++row) {
      Print(row, left_ - 1, fg_, bg_, Repeat(widest_ + 6, ' '));
    }
    itemCount_ = 0;
    widest_ = 0;
    while (itemCount_ < kMaxItems && !Item(itemCount_ + 1).empty()) {
      widest_ = std::max(widest_, static_cast<int>(Item(++itemCount_).size()));
    }
    if (itemCount_ == 0) return;

    const int titleColumn = TitleColumn(menu_);
    left_ = widest_ + titleColumn > 78 ? 76 - widest_ : titleColumn - 5;
    if (left_ < 2) left_ = 3;
    Print(4, 1, kBarFg, kBarBg, Bar('\xD4', '\xCD', '\xBE'));
    // The box opens the bar's bottom border; at column 1 it continues the bar's left edge.
    Print(4, left_ - 1, kBarFg, kBarBg,
          (left_ == 2 ? '\xB3' : '\xB8') + Repeat(widest_ + 4, ' ') + '\xD5');
    for (int k = 1; k <= itemCount_; ++k) {
      // The texts are padded to one column more than the widest.
      const std::string line = ItemText(k);
      Print(k + 4, left_ - 1, kBarFg, kBarBg,
            '\xB3' + line + Repeat(widest_ + 4 - static_cast<int>(line.size()), ' ') + '\xB3');
    }
    Print(itemCount_ + 5, left_ - 1, kBarFg, kBarBg, '\xD4' + Repeat(widest_ + 4, '\xCD') + '\xBE');
    MoveHighlight();
  }

  std::string ItemText(int k) const { return std::to_string(k) + ". " + Item(k); }

  void MoveHighlight() {
    if (itemCount_ == 0) return;
    if (item_ > itemCount_) item_ = 1;
    if (item_ < 1) item_ = itemCount_;
    // An item number left over from a longer menu lies outside this box: leave it.
    if (previousItem_ <= itemCount_) {
      Print(previousItem_ + 4, left_, kBarFg, kBarBg, ItemText(previousItem_));
    }
    Print(item_ + 4, left_, kHighlightFg, fg_, ItemText(item_));
    previousItem_ = item_;
  }

  void ShowTitleAndHelp() {
    MouseHide(console_);
    Print(2, TitleColumn(previousMenu_), fg_, kBarBg, Title(previousMenu_));
    const int titleColumn = TitleColumn(menu_);
    MouseMoveTo(console_, 2, titleColumn + 4);
    std::string title = Title(menu_);
    title.erase(title.find_last_not_of(' ') + 1);
    Print(2, titleColumn, kHighlightFg, fg_, title + ' ');
    const std::string& help = text_[menu_][kHelpRow];
    const int length = static_cast<int>(help.size());
    // Always about 70 columns, so that the previous help line is wiped.
    Print(3, 4, kBarFg, kBarBg, help + Repeat(2 * ((80 - length) / 2) - 10, ' '));
    previousMenu_ = menu_;
  }

  void OpenMenu(int m) {
    menu_ = m;
    item_ = 1;
    OpenPullDown();
    ShowTitleAndHelp();
  }

  void HandleExtended(std::uint8_t scanCode) {
    switch (scanCode) {
      case scan::kRight:
        lastMatch_ = (menu_ + 1) % menuCount_;
        OpenMenu(lastMatch_);
        break;
      case scan::kLeft:
        lastMatch_ = (menu_ + menuCount_ - 1) % menuCount_;
        OpenMenu(lastMatch_);
        break;
      case scan::kDown:
      case scan::kUp:
        item_ += scanCode == scan::kDown ? 1 : -1;
        MoveHighlight();
        ShowTitleAndHelp();
        break;
      default:
        break;
    }
  }

  // Menus that share a hot key are visited in turn by pressing it again.
  void HandleHotKey(char key) {
    auto found = std::string::npos;
    if (lastMatch_ > 0) found = hotKeys_.find(key, lastMatch_);
    if (found == std::string::npos) found = hotKeys_.find(key);
    if (found == std::string::npos) {
      lastMatch_ = 0;
      return;
    }
    lastMatch_ = static_cast<int>(found) + 1;
    OpenMenu(static_cast<int>(found));
  }

  // The next key from a mouse press or the keyboard: one character, or character 0 and a scan
  // code. The mouse is looked at before each poll of the keyboard.
  std::string NextKey() {
    std::string pressed = MouseKey();
    if (!pressed.empty()) return pressed;
    const Key key = WaitForKey(console_, [&] {
      pressed = MouseKey();
      return pressed.empty();
    });
    return key.IsNone() ? pressed : key.Text();
  }

  // The key a press of the mouse stands for, read for as long as a button is held; "" once
  // no button is down, or with no mouse.
  std::string MouseKey() {
    if (!mousePresent_) return "";
    for (;;) {
      const MouseReading mouse = MouseStatus(console_, mousePresent_);
      if (!mouse.down) return "";
      const std::string key = PressedKey(mouse);
      if (!key.empty()) return key;
    }
  }

  // A press on row r stands for the digit r - 4 (the item shown there); on a title, for its
  // hot key; on the background pattern, for nothing.
  std::string PressedKey(const MouseReading& mouse) {
    const VideoPage& page = console_.page();
    const std::uint8_t shown = page.At(mouse.row + 1, mouse.column + 1).ch;
    if (shown == shadeChar_) return "";
    std::string key = std::to_string(mouse.row - 3);
    if (mouse.row == 1 && shown != ' ' && mouse.column != 0) {
      int column = mouse.column + 1;
      while (column > 2 && page.At(2, column - 1).ch != ' ') --column;
      key = std::string(1, static_cast<char>(page.At(2, column).ch));
    }
    return key;
  }

  Console& console_;
  const MenuText& text_;
  const int fg_, bg_;
  const std::uint8_t shadeChar_;
  const bool mousePresent_;
  std::string hotKeys_;  // one upper-case letter per menu, in menu order
  int menuCount_ = 0;
  int menu_ = 0;
  int item_ = 1;
  int previousItem_ = 1;
  int previousMenu_ = 0;  // whose title is shown highlighted
  int itemCount_ = 0;     // of the pull-down now shown
  int widest_ = 0;
  int left_ = 2;       // its column D: the item numbers' column
  int lastMatch_ = 0;  // 1-based position in hotKeys of the last hot-key match, 0 for none
};

}  // namespace

int MenuBar(Console& console, const MenuText& menuText, const MenuBarOptions& options) {
  Menu menu(console, menuText, options.screen, options.shadeChar, options.mousePresent);
  return menu.Run(options.menuTitle, options.reopenMenu, options.reopenItem);
}

}  // namespace quillmark
