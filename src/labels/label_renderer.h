#pragma once
#include <span>

#include "labels/label_run.h"
#include "records/catalogue.h"

namespace quillmark {

// Prints rows 1 to count as file lines in the layout of `labelFormat` on the run's stock,
// starting a new label whenever one is full, and finishes the last label.
void RenderFileLines(LabelRun& run, std::span<const FileEntry> rows, int count, int labelFormat);

// After a file line: when the current label is full, starts the next one with its header.
void CheckLabelBreak(LabelRun& run);

// After the last file line of a copy: fills the label and closes it with the tagline.
void FinishLabel(LabelRun& run);

}  // namespace quillmark
