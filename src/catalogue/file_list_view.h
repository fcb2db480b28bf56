#pragma once
#include <span>
#include <string>

#include "records/catalogue.h"
#include "ui/console.h"

namespace quillmark {

// The 45-character list line of a row: name, size, date and time columns (see
// records/entry_texts.h), two blanks apart.
std::string FileListLine(const FileEntry& row);

// Lists the rows of table from the first up to the first one with an empty name in a pick
// list at (top, left) with marking on, showing at most `rows` lines at a time, until Enter.
// Returns the marks text, one "1" or "0" per line; with no rows to list nothing is drawn and
// marks comes back as it was given.
std::string FileListView(Console& console, int top, int left, int textColour, int frameColour,
                         int background, int frameStyle, int rows, std::span<const FileEntry> table,
                         const std::string& marks);

}  // namespace quillmark
