// A comments file's bytes in: its CSV rows read. A file that is not three fields a row is
// refused with a ToolError naming the line; nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/comment_rows.h"
#include "platform/machine/tool_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quillmark::ParseCommentRows(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const quillmark::ToolError&) {
  }
  return 0;
}
