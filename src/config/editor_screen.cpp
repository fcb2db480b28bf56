#include "config/editor_screen.h"

#include <string>

#include "platform/machine/video_page.h"
#include "ui/colours.h"
#include "ui/screen.h"

namespace quillmark {
namespace {

using namespace colours;

constexpr char kBanner[] = "  Quillmark v4.8  ";
constexpr char kShade = '\xB0';  // light shade, the editor's background

}  // namespace

void ShadeRows(Console& console, int first, int last) {
  // An empty PrintAt sets the colour the way the rest of the editor expects to find it.
  PrintAt(console, {1, 15}, {kWhite, kBlack}, "");
  const std::string shade(VideoPage::kColumns, kShade);
  for (int row = first; row <= last; ++row) {
    console.Locate(row, 1);
    console.Print(shade);
  }
}

void DrawBannerRow(Console& console) {
  ShadeRows(console, 25, 25);
  PrintAt(console, {25, 0}, {kLightGrey, kBlack}, kBanner);
}

void ClearHintRows(Console& console) {
  ShadeRows(console, 20, 23);
}

}  // namespace quillmark
