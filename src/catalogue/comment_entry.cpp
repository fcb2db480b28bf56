/*
 * Asks at the console for a comment on each file of a catalogue and for the five disk comment
 * lines, storing each answer as it is given. The Typed functions hold the rules for what is
 * stored, apart from the prompts, so text from elsewhere can be treated in the same way. The
 * optional callback hears of each stored comment with its number, counted from 1.
 */
#include "catalogue/comment_entry.h"

#include <algorithm>

#include "platform/text/blanks.h"
#include "records/entry_texts.h"
#include "ui/edit_field.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// Both the width of the edit field and the length a stored file comment is cut to.
constexpr int kCommentWidth = 38;

// The window title names the file and its size, the size's leading blanks kept so that it
// stays right-aligned.
std::string CommentTitle(const FileEntry& row) {
  return WithoutTrailingBlanks(row.name) + "  " + SizeColumn(row) + "  *=Abort";
}

// The small stocks print narrower comment lines.
int DiskCommentLimit(const Settings& settings) {
  return settings.labelSize == 3 || settings.labelSize == 4 ? 42 : 54;
}

}  // namespace

void EnterFileComments(Console& console, Catalogue& catalogue, const CommentAccepted& accepted) {
  const int count = catalogue.count;
  for (int i = 1; i <= count; ++i) {
    FileEntry& row = catalogue.row(i);
    DrawWindow(console, {11, 20, 13, 61}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 1},
               CommentTitle(row));
    const std::string typed = EditField(console, 12, 22, -kCommentWidth, {14, 1}, "", row.comment);
    // Noted before the text is stored, because TypedFileComment turns "*" into an empty comment.
    // The row aborted on thus loses its old comment, and the callback is still told; later rows
    // keep theirs.
    const bool abort = typed == "*";
    row.comment = TypedFileComment(typed);
    if (accepted) accepted(i, row.comment);
    if (abort) return;
  }
}

void EnterDiskComments(Console& console, DiskInfo& disk, const Settings& settings,
                       const CommentAccepted& accepted) {
  const int limit = DiskCommentLimit(settings);
  for (int i = 1; i <= 5; ++i) {
    std::string& line = disk.diskComments[i - 1];
    // A line kept from a wider stock is cut before it is edited: 54 characters become 42 on stock
    // 3.
    if (static_cast<int>(line.size()) > limit) line.resize(limit);
    line = TypedDiskComment(EditField(console, 17 + i, 20, -limit, {1, 7}, "", line), settings);
    if (accepted) accepted(i, line);
  }
}

std::string TypedFileComment(const std::string& typed) {
  return typed == "*" ? "" : typed.substr(0, kCommentWidth);
}

std::string TypedDiskComment(const std::string& typed, const Settings& settings) {
  const int limit = DiskCommentLimit(settings);
  // Cut before it is centred, so a leading caret counts towards the limit.
  return CentreCaretLine(typed.substr(0, limit), limit);
}

std::string CentreCaretLine(const std::string& line, int width) {
  if (line.empty() || line[0] != '^') return line;
  // The caret is counted in the line's length: "^ABC" at width 42 leaves 38 spare and gets 19
  // blanks.
  const int spare = std::max(width - static_cast<int>(line.size()), 0);
  int blanks = spare / 2;
  // "^AB" at width 42 leaves 39 spare, and 19.5 becomes 20; "^ABCD" leaves 37, and 18.5 stays 18.
  if (spare % 2 != 0 && blanks % 2 != 0) ++blanks;  // a half goes to the even neighbour
  return std::string(blanks, ' ') + line.substr(1, width);
}

}  // namespace quillmark
