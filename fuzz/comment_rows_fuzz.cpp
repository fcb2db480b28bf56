// A comments file's bytes in: its CSV rows read, and each row's target taken apart. A file
// that is not three fields a row is refused with a ToolError naming the line; nothing may
// crash or hang, and a target read is a line 1-5 or a file with a name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "batch/comment_rows.h"
#include "cli/tool_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    for (const quillmark::CommentRow& row :
         quillmark::ParseCommentRows(std::string_view(reinterpret_cast<const char*>(data), size))) {
      if (row.line < 1) std::abort();
      const auto target = quillmark::CommentTargetOf(row.target);
      if (target && (target->line < 0 || target->line > 5)) std::abort();
      if (target && target->line == 0 && target->file.empty()) std::abort();
    }
  } catch (const quillmark::ToolError&) {
  }
  return 0;
}
