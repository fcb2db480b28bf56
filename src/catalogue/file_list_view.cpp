/*
 * Turns catalogue rows into fixed-column text and lets the user mark them in a pick list.
 * FileListView formats the leading rows through FileListLine, hands the lines to PickList and
 * returns only the marks it gives back.
 */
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
  std::string line;
  line.reserve(kLineWidth);  // one allocation: the tools' listing of a large disk is a line a file
  line += row.name;
  line += "  ";
  line += SizeColumn(row);
  line += "  ";
  line += DateColumn(row);
  line += "  ";
  line += TimeColumn(row);
  return line;
}

std::vector<bool> FileListView(Console& console, int top, int left, Colours text,
                               Colours frameColours, Frame frame, int rows,
                               std::span<const FileEntry> table) {
  std::vector<std::string> lines;
  for (const FileEntry& row : table) {
    if (row.name.empty()) break;
    lines.push_back(FileListLine(row));
  }
  if (lines.empty()) return {};
  // Lines are taken from the first row without gaps, so mark i belongs to table[i] and callers may
  // index by it.
  return PickList(console, top, left, text, frameColours, frame, rows, kLineWidth, lines, kTitle,
                  true)
      .marks;
}

}  // namespace quillmark
