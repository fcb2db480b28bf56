#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/printer/render_options.h"
#include "platform/printer/sheet_template.h"

namespace quillmark {

// Prints one ESC/P job on the virtual printer and writes it to `outputPath` as a PDF (real,
// searchable text at true physical size, one page per sheet) or as a PNG preview (the sheets
// one below the other). Throws Failure with the DOS number of what went wrong when the file
// cannot be written (70 permission denied, 53 a missing directory, 61 disk full, ...), and 25
// (device fault), writing nothing, for a job that needs more than kPaperInches of paper. With
// options.skipBlank a job that prints nothing writes no file.
// With a `sheet` the labels go into its cells (LayOutSheets), or with options.alignment its
// alignment page is drawn instead (AlignmentPage); returns what did not fit.
std::vector<std::string> RenderJob(const std::string& stream, const RenderOptions& options,
                                   const std::string& outputPath,
                                   const std::optional<SheetTemplate>& sheet = std::nullopt);

}  // namespace quillmark
