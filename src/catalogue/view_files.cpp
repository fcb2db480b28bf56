/*
 * Shows the catalogue as a list and drops the rows the user marks. ViewFiles gets one mark per
 * listed row from FileListView and passes them to RemoveMarked, which closes the gaps in place.
 * The marks count from the first entry, so the rows must not be reordered between the two calls.
 */
#include "catalogue/view_files.h"

#include <algorithm>

#include "records/entry_texts.h"
#include "ui/dialogs.h"
#include "ui/file_list_view.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

void SayNoDiskRead(Console& console) {
  ErrorTone(console);
  DrawWindow(console, {12, 9, 14, 69}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 4}, "");
  ScrollingPrompt(console, 13, 0, {14, 4},
                  " You must READ a disk first!   Any key to continue...  ");
}

}  // namespace

void RemoveMarked(Catalogue& catalogue, const std::vector<bool>& marks) {
  int kept = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i]) continue;
    // With marks {no, yes, no}, row 0 stays, row 1 is passed over and entry 2 moves to 1. The test
    // avoids moving an entry onto itself, which could lose its strings.
    if (static_cast<int>(i) != kept) catalogue.entries[kept] = std::move(catalogue.entries[i]);
    ++kept;
  }
  const int removed = static_cast<int>(marks.size()) - kept;
  // Entries moved from still hold unspecified text, so the tail is blanked; a list ends at the
  // first empty name.
  std::fill(catalogue.entries.begin() + kept, catalogue.entries.begin() + marks.size(),
            FileEntry{});
  catalogue.count -= removed;
}

void ViewFiles(Console& console, Catalogue& catalogue) {
  // The read date, not the count, tells whether a disk was read, so an empty disk gets past this.
  if (!catalogue.disk.readDate) {
    SayNoDiskRead(console);
    return;
  }
  DrawWindow(console, {6, 14, 9, 68}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {15, 4},
             "");
  PrintAt(console, {7, 0}, {14, 4}, " <SPACEBAR> Selects Files to be Excluded");
  PrintAt(console, {8, 0}, {14, 4},
          "\xC4\xC4\xC4\xC4\xC4 Press ENTER to exit to main menu \xC4\xC4\xC4\xC4\xC4");
  const std::vector<bool> marks = FileListView(console, 9, 16, {14, 4}, {15, 4},
                                               {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
                                               14, FileListLines(catalogue.entries));
  if (std::find(marks.begin(), marks.end(), true) != marks.end()) {
    PrintAt(console, {8, 0}, {11 + 16, 4}, "                    UPDATING                   ");
    console.machine().Present();  // on the screen while the marked rows go
    RemoveMarked(catalogue, marks);
  }
  DrawWindow(console, {16, 1, 16, 80}, {FrameStyle::None}, {6, 2}, "");
  DrawWindow(console, {24, 1, 25, 80}, {FrameStyle::None}, {6, 2}, "");
}

}  // namespace quillmark
