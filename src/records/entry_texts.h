#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/dos_record.h"
#include "records/catalogue.h"

namespace quillmark {

// The texts of a catalogue row's values, as the file list, the comment entry and the labels
// show them.

// A DOS date word as " 1-05-1992": month and day as the word holds them, the year 1980 plus
// its top seven bits.
std::string DateText(std::uint16_t date);

// A DOS time word as " 1:05:08pm", the hours on a 12-hour clock.
std::string TimeText(std::uint16_t time);

// The six letters of an attribute set: R H S V D A, "_" for each clear bit.
std::string AttributeLetters(DosAttributes attributes);

// A byte count in the 7 columns of the size field, right-aligned. A size of more than 7
// digits is written in kilobytes of 1024 bytes, rounded up, with a K (12,345,678 bytes read
// " 12057K"), or in megabytes with an M where even that needs more than 7 columns.
std::string SizeText(std::uint32_t bytes);

// A row's size column: "  <DIR>" for a directory, "  <VOL>" for the volume label, otherwise
// its size (see SizeText).
std::string SizeColumn(const FileEntry& row);

// A row's 10-column date: blank for a row without one.
std::string DateColumn(const FileEntry& row);

// A row's 10-column time.
std::string TimeColumn(const FileEntry& row);

// The 45-character list line of a row: name, size, date and time columns, two blanks apart.
std::string FileListLine(const FileEntry& row);

// The list lines of the rows of table from the first up to the first one with an empty name.
std::vector<std::string> FileListLines(std::span<const FileEntry> table);

// The date of a read as the labels show it and the library keeps it, "12/20/2026"; empty
// before any read.
std::string ReadDateText(const std::optional<CalendarDate>& date);

// The date a ReadDateText holds; nothing for any other text.
std::optional<CalendarDate> ReadDateOfText(std::string_view text);

// No DOS name can hold a "?" (it is the wildcard), so a reader of the label never takes the
// placeholder for a character of the name itself; and every printer prints it, in any mode.
constexpr char kUnprintable = '?';

// A text from the disk (a name, the volume label) as a printer or a plain text output gets it:
// each control byte (below 32, and 127), which the printer or a terminal would act on as a
// code, stands as kUnprintable, so that every column keeps its width. The screen shows those
// bytes as their CP437 glyphs instead, and so does not use this.
std::string PrintableText(std::string text);

}  // namespace quillmark
