/*
 * Builds the texts of the pull-down menus and of the title bar. The fixed titles, items and help
 * lines sit in a constant table in menu order; BuildMenuText copies them row by row and then
 * writes over the items that follow the settings or outnumber the table's four, so those fills
 * must come after the copy.
 */
#include "app/menu_texts.h"

#include "labels/label_geometry.h"

namespace quillmark {
namespace {

constexpr const char* kFormatPrefixes[] = {"Name/Size/Date (", "Name/Size      (",
                                           "Name Only      (", "Name/Comment   ("};

// The stocks as the Size menu offers them, inch marks included.
constexpr const char* kSizeItems[] = {"3 1/2\"  x   15/16\" ", "4\"      x  1 7/16\" ",
                                      "2 3/4\"  x  2 3/4 \" ", "2 3/4\"  x  2\"      ",
                                      "3.5\" Disk Sleeve",     "5.25\" Disk Insert"};

struct Menu {
  const char* title;
  const char* items[4];  // the fixed items; the Read, Format and Size menus fill theirs below
  const char* help;
};
constexpr Menu kMenus[] = {
    {" R)ead  ",
     {"", "Print Label", "View files"},
     "Read directory from disk / Print label / View files"},
    {" C)omments  ",
     {"Enter File Comments", "Enter Disk Comments"},
     "Input Comments for Files and Disk"},
    {" F)ormat  ", {}, "Select layout format of printed label"},
    {" S)ize  ", {}, "Select label size"},
    {" L)oad/Edit  ",
     {"Load Configuration File", "Edit Configuration File", "Select Printer Port",
      "Number of Copies"},
     "Select / Edit configuration information"},
    {" D)rive  ", {"Drive A    ", "Drive B   "}, "Select default disk drive"},
    {" Q)uit  ", {"Quit Program", "Shell to DOS"}, "Quit program / Shell to DOS"},
};

}  // namespace

MenuText BuildMenuText(const Settings& settings) {
  MenuText text;
  for (std::size_t m = 0; m < std::size(kMenus); ++m) {
    text[m][0] = kMenus[m].title;
    // Items a menu does not give are null pointers, from which no std::string may be built, so
    // they become empty texts.
    for (int i = 0; i < 4; ++i) text[m][i + 1] = kMenus[m].items[i] ? kMenus[m].items[i] : "";
    text[m][10] = kMenus[m].help;
  }
  text[0][1] = "Read Drive " + settings.driveLetter;
  for (int f = 1; f <= 4; ++f) {
    // f is both the menu slot and the format number asked about; its prefix is at f - 1.
    text[2][f] =
        kFormatPrefixes[f - 1] + FilesPerLabelText(settings.labelSize, f) + " files/label)";
  }
  for (int s = 1; s <= 6; ++s) text[3][s] = kSizeItems[s - 1];
  return text;
}

std::string MenuTitle() {
  // 18 characters before the double line and 58 in it make the 76.
  return "\xB5 Quillmark v4.8 \xC6" + std::string(58, '\xCD');
}

}  // namespace quillmark
