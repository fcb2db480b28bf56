#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One row of a comments file: the disk it is for, as the command line names it (or the last
// component of that path), what it comments (see CommentTargetOf), the comment as typed, and
// the line of the file the row starts on.
struct CommentRow {
  std::string disk;
  std::string target;
  std::string comment;
  int line = 0;
  friend bool operator==(const CommentRow&, const CommentRow&) = default;
};

// What a row comments: a disk comment line 1-5, or a file by its name, NAME.EXT in any
// directory or DIR\NAME.EXT in that one.
struct CommentTarget {
  int line = 0;  // 0 for a file
  std::string file;
  friend bool operator==(const CommentTarget&, const CommentTarget&) = default;
};

// The target a row's second field names: "line:N" a disk comment line, "file:NAME" a file,
// and, as the files written before those forms say it, "1" to "5" a line and anything else a
// file. Nothing for a line that is not 1-5 and for an empty name.
std::optional<CommentTarget> CommentTargetOf(const std::string& field);

// The rows of a comments file in CSV (RFC 4180: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in LF or CR LF); empty lines are skipped. Throws
// ToolError naming the line of a row that has not three fields or an unended quote.
std::vector<CommentRow> ParseCommentRows(std::string_view text);

// Whether `row` is for the disk the command line names `disk`.
bool IsForDisk(const CommentRow& row, const std::string& disk);

}  // namespace quillmark
