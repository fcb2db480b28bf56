/*
 * Turns the text of a comments file into rows and tells what each row is for. ParseCommentRows
 * walks the text with one position that ReadRecord moves past each record, and counts the line
 * ends itself so that errors can name a line. CommentTargetOf and IsForDisk then interpret a row's
 * second and first field.
 */
#include "batch/comment_rows.h"

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

// Reads the fields of one record from `at`, which is left after its line end.
std::vector<std::string> ReadRecord(std::string_view text, std::size_t& at, int line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      // Inside quotes commas and line ends are plain text; a quote there is either half of a
      // doubled one or the end.
      if (c != '"') {
        fields.back() += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      ++at;
      break;
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  if (quoted) throw ToolError{"line " + std::to_string(line) + ": a quote is not closed"};
  return fields;
}

// A disk comment line "1" to "5"; nothing for any other text.
std::optional<int> LineNumber(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '5') return std::nullopt;
  return text[0] - '0';
}

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<CommentRow> ParseCommentRows(std::string_view text) {
  std::vector<CommentRow> rows;
  int line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::vector<std::string> fields = ReadRecord(text, at, line);
    const int first = line;
    for (std::size_t i = start; i < at; ++i) line += text[i] == '\n';
    // An empty line reads as one empty field.
    if (fields.size() == 1 && fields[0].empty()) continue;
    if (fields.size() != 3) {
      throw ToolError{"line " + std::to_string(first) + ": " + std::to_string(fields.size()) +
                      " fields, not 3 (disk, line or file, comment)"};
    }
    rows.push_back({fields[0], fields[1], fields[2], first});
  }
  return rows;
}

std::optional<CommentTarget> CommentTargetOf(const std::string& field) {
  constexpr std::string_view kLine = "line:", kFile = "file:";
  if (field.starts_with(kLine)) {
    const std::optional<int> line = LineNumber(std::string_view(field).substr(kLine.size()));
    return line ? std::optional<CommentTarget>({*line, {}}) : std::nullopt;
  }
  if (field.starts_with(kFile)) {
    if (field.size() == kFile.size()) return std::nullopt;
    return CommentTarget{0, field.substr(kFile.size())};
  }
  // The bare forms come last, so a file named 3 has to be given as file:3.
  if (const std::optional<int> line = LineNumber(field)) return CommentTarget{*line, {}};
  if (field.empty()) return std::nullopt;
  return CommentTarget{0, field};
}

bool IsForDisk(const CommentRow& row, const std::string& disk) {
  // An empty disk field is ruled out first, as a path ending in a slash has an empty last
  // component.
  return !row.disk.empty() && (row.disk == disk || row.disk == LastComponent(disk));
}

}  // namespace quillmark
