#pragma once
#include <span>
#include <string>
#include <vector>

#include "records/catalogue.h"
#include "ui/colours.h"
#include "ui/console.h"
#include "ui/window.h"

namespace quillmark {

// The 45-character list line of a row: name, size, date and time columns (see
// records/entry_texts.h), two blanks apart.
std::string FileListLine(const FileEntry& row);

// Lists the rows of table from the first up to the first one with an empty name in a pick
// list at (top, left) with marking on, showing at most `rows` lines at a time, until Enter.
// Returns the marks, one per line listed; with no rows to list nothing is drawn and no marks
// come back.
std::vector<bool> FileListView(Console& console, int top, int left, Colours text,
                               Colours frameColours, Frame frame, int rows,
                               std::span<const FileEntry> table);

}  // namespace quillmark
