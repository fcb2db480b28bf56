#include "catalogue/file_list_view.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/text/blanks.h"
#include "ui/pick_list.h"

namespace quillmark {
namespace {

constexpr std::size_t kSizeWidth = 7;
constexpr int kLineWidth = 45;
constexpr char kTitle[] = "[FileName  -   Size   -   Date   -   Time]";

std::string RightAligned(std::string_view text) {
  return std::string(kSizeWidth - std::min(text.size(), kSizeWidth), ' ') + std::string(text);
}

// A byte count too long for the column, in whole units of 1024 or 1024 * 1024 rounded up.
std::string InUnits(std::uint64_t bytes) {
  struct Unit {
    std::uint64_t size;
    char letter;
  };
  constexpr Unit kUnits[] = {{1024, 'K'}, {1024 * 1024, 'M'}};
  std::string text;
  for (const Unit& unit : kUnits) {
    text = std::to_string((bytes + unit.size - 1) / unit.size) + unit.letter;
    if (text.size() <= kSizeWidth) break;
  }
  return text;
}

}  // namespace

std::string SizeColumn(std::string_view sizeText) {
  const std::string text = Trimmed(sizeText);
  if (text.size() <= kSizeWidth) return RightAligned(text);
  std::uint64_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (error == std::errc{} && end == text.data() + text.size()) return RightAligned(InUnits(bytes));
  return std::string(text.substr(text.size() - kSizeWidth));
}

std::string FileListLine(const FileEntry& row) {
  std::string size = SizeColumn(row.sizeText);
  if (row.attributes.find('D') != std::string::npos) size = "  <DIR>";
  if (row.attributes.find('V') != std::string::npos) size = "  <VOL>";
  return row.name + "  " + size + "  " + row.date + "  " + row.time;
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
  return PickList(console, top, left, text, frameColours, frame, rows, kLineWidth, lines, kTitle,
                  true)
      .marks;
}

}  // namespace quillmark
