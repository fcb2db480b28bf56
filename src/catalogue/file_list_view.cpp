#include "catalogue/file_list_view.h"

#include <algorithm>
#include <vector>

#include "records/entry_texts.h"
#include "ui/pick_list.h"

namespace quillmark {
namespace {

constexpr int kLineWidth = 45;
constexpr char kTitle[] = "[FileName  -   Size   -   Date   -   Time]";

}  // namespace

std::string FileListLine(const FileEntry& row) {
  return row.name + "  " + SizeColumn(row) + "  " + DateColumn(row) + "  " + TimeColumn(row);
}

std::string FileListView(Console& console, int top, int left, int textColour, int frameColour,
                         int background, int frameStyle, int rows, std::span<const FileEntry> table,
                         const std::string& marks) {
  std::vector<std::string> lines;
  for (const FileEntry& row : table) {
    if (row.name.empty()) break;
    lines.push_back(FileListLine(row));
  }
  if (lines.empty()) return marks;
  const int count = static_cast<int>(lines.size());
  return PickList(console, top, left, textColour, frameColour, background, frameStyle, count,
                  std::min(rows, count), kLineWidth, lines, kTitle, marks)
      .marks;
}

}  // namespace quillmark
