/*
 * Writes a catalogue row's values as fixed-width text, and reads the date of a read back from its
 * text. FileListLine joins the name with the size, date and time columns, which unpack the DOS
 * words or put a marker or blanks in their place. No state is kept between calls. The list lines
 * do not pass through PrintableText here, so control bytes in a name stay in them.
 */
#include "records/entry_texts.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/text/typed_text.h"

namespace quillmark {
namespace {

constexpr std::size_t kSizeWidth = 7;
// 12 for the name, 7 for the size, 10 each for date and time, and three gaps of 2.
constexpr std::size_t kListLineWidth = 45;
// The letter at index n belongs to attribute bit 1 << n, so the order matters.
constexpr char kLetters[] = "RHSVDA";

std::string RightAligned(const std::string& text) {
  // The min keeps the unsigned subtraction from wrapping when the text is wider than the column.
  return std::string(kSizeWidth - std::min(text.size(), kSizeWidth), ' ') + text;
}

// A byte count too long for the column, in whole units of 1024 or 1024 * 1024 rounded up.
std::string InUnits(std::uint64_t bytes) {
  struct Unit {
    std::uint64_t size;
    char letter;
  };
  constexpr Unit kUnits[] = {{1024, 'K'}, {1024 * 1024, 'M'}};
  std::string text;
  for (const Unit& unit : kUnits) {
    // 4,294,967,295 bytes make 4194304K, eight characters, so the loop goes on to 4096M. The sum
    // is 64-bit because rounding up could overflow 32 bits.
    text = std::to_string((bytes + unit.size - 1) / unit.size) + unit.letter;
    if (text.size() <= kSizeWidth) break;
  }
  return text;
}

// Every field of a DOS date or time is below 100: written by hand, since a listing of every
// file of a large disk spent a third of its time in printf for these.
void AppendTwoDigits(std::string& text, unsigned value, char pad) {
  text += value >= 10 ? static_cast<char>('0' + value / 10) : pad;
  text += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string DateText(std::uint16_t date) {
  std::string text;
  // Day is the low 5 bits, month the next 4, year the top 7: 6181 is 12 * 512 + 1 * 32 + 5, "
  // 1-05-1992".
  AppendTwoDigits(text, (date / 32u) & 15u, ' ');
  text += '-';
  AppendTwoDigits(text, date & 31u, '0');
  text += '-' + std::to_string(1980u + date / 512u);
  return text;
}

std::string TimeText(std::uint16_t time) {
  // The word counts seconds in twos, so an odd second never appears.
  const unsigned seconds = 2 * (time & 31u), minutes = (time / 32u) & 63u;
  unsigned hours = (time / 2048u) & 31u;
  const char* suffix = "am";
  if (hours > 11) {
    hours -= 12;
    suffix = "pm";
  }
  // Catches both midnight (12am) and noon, which the step above brought down to 0 (12pm).
  if (hours == 0) hours = 12;
  std::string text;
  AppendTwoDigits(text, hours, ' ');
  text += ':';
  AppendTwoDigits(text, minutes, '0');
  text += ':';
  AppendTwoDigits(text, seconds, '0');
  return text + suffix;
}

std::string AttributeLetters(DosAttributes attributes) {
  std::string letters(6, '_');
  for (int bit = 0; bit < 6; ++bit) {
    if (attributes.Has(static_cast<std::uint8_t>(1 << bit))) letters[bit] = kLetters[bit];
  }
  return letters;
}

std::string SizeText(std::uint32_t bytes) {
  const std::string digits = std::to_string(bytes);
  return RightAligned(digits.size() <= kSizeWidth ? digits : InUnits(bytes));
}

std::string SizeColumn(const FileEntry& row) {
  // Tested before the directory bit, so a row with both reads as a label.
  if (row.IsVolumeLabel()) return "  <VOL>";
  if (row.IsDirectory()) return "  <DIR>";
  return SizeText(row.size);
}

std::string DateColumn(const FileEntry& row) {
  return row.date ? DateText(*row.date) : std::string(10, ' ');
}

std::string TimeColumn(const FileEntry& row) {
  return TimeText(row.time);
}

std::string FileListLine(const FileEntry& row) {
  std::string line;
  // One allocation: the tools' listing of a large disk is a line a file.
  line.reserve(kListLineWidth);
  line += row.name;
  line += "  ";
  line += SizeColumn(row);
  line += "  ";
  line += DateColumn(row);
  line += "  ";
  line += TimeColumn(row);
  return line;
}

std::vector<std::string> FileListLines(std::span<const FileEntry> table) {
  std::vector<std::string> lines;
  for (const FileEntry& row : table) {
    if (row.name.empty()) break;
    lines.push_back(FileListLine(row));
  }
  return lines;
}

std::string ReadDateText(const std::optional<CalendarDate>& date) {
  if (!date) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->month, date->day, date->year);
  return text;
}

std::optional<CalendarDate> ReadDateOfText(std::string_view text) {
  const auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (const char c : text.substr(at, count)) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  // Must come before the digits are read: substr throws when its start lies past the end.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const std::optional<int> month = digits(0, 2), day = digits(3, 2), year = digits(6, 4);
  if (!month || !day || !year) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

std::string PrintableText(std::string text) {
  for (char& c : text) {
    if (IsControlByte(static_cast<unsigned char>(c))) c = kUnprintable;
  }
  return text;
}

}  // namespace quillmark
