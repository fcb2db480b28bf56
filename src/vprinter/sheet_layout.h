#pragma once
#include <string>
#include <vector>

#include "platform/printer/render_options.h"
#include "platform/printer/sheet_template.h"
#include "vprinter/escp_interpreter.h"
#include "vprinter/page_layout.h"

namespace quillmark {

// The sheets of labels a job fills, and what did not fit as the template asks.
struct SheetLayout {
  std::vector<Page> pages;
  std::vector<std::string> reports;  // one line each: "label 3 is 0.10 inch too wide for ..."
};

// Places each label of the job (the template's stock's line count from the start of the
// stream and of each form feed) into the next cell of the sheet, true to size, left to right
// and top to bottom over as many sheets as it takes, from the cell options.start of the first
// sheet, moved by the options' offset; a label the template turns stands turned in its cell. What a
// label prints outside its cell is left out and reported, as is a stream that spaces its labels
// other than the stock's pitch.
SheetLayout LayOutSheets(const PrintedJob& job, const SheetTemplate& sheet,
                         const RenderOptions& options);

// One sheet with every cell outlined and numbered, placed as LayOutSheets places labels (the
// offset, the scale and the rotation included), to hold against a real sheet; for a calibration
// (options.calibration) with a ruler along its top and left edge and a cross half an inch in
// from each corner.
Page AlignmentPage(const SheetTemplate& sheet, const RenderOptions& options);

}  // namespace quillmark
