#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One row of a comments file: the disk it is for, as the command line names it (or the last
// component of that path), what it comments (a disk comment line "1" to "5", or a file by its
// name, NAME.EXT, or DIR\NAME.EXT for the one in that directory) and the comment as typed.
struct CommentRow {
  std::string disk;
  std::string target;
  std::string comment;
  friend bool operator==(const CommentRow&, const CommentRow&) = default;
};

// The rows of a comments file in CSV (RFC 4180: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in LF or CR LF); empty lines are skipped. Throws
// ToolError naming the line of a row that has not three fields or an unended quote.
std::vector<CommentRow> ParseCommentRows(std::string_view text);

// Whether `row` is for the disk the command line names `disk`.
bool IsForDisk(const CommentRow& row, const std::string& disk);

}  // namespace quillmark
