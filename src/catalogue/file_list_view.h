#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/catalogue.h"
#include "ui/colours.h"
#include "ui/console.h"
#include "ui/window.h"

namespace quillmark {

// A size text in the 7 columns of the size field: its blanks trimmed, right-aligned. A size of
// more than 7 digits is written in kilobytes of 1024 bytes, rounded up, with a K (12,345,678
// bytes read " 12057K"), or in megabytes with an M where even that needs more than 7 columns;
// any other text longer than 7 keeps its last 7 characters.
std::string SizeColumn(std::string_view sizeText);

// The 45-character list line of a row: name, size column ("  <DIR>" for a directory,
// "  <VOL>" for the volume label), date and time, two blanks apart.
std::string FileListLine(const FileEntry& row);

// Lists the rows of table from the first up to the first one with an empty name in a pick
// list at (top, left) with marking on, showing at most `rows` lines at a time, until Enter.
// Returns the marks, one per line listed; with no rows to list nothing is drawn and no marks
// come back.
std::vector<bool> FileListView(Console& console, int top, int left, Colours text,
                               Colours frameColours, Frame frame, int rows,
                               std::span<const FileEntry> table);

}  // namespace quillmark
