#include "labels/label_renderer.h"

#include <algorithm>
#include <array>
#include <string>

#include "labels/format_picture.h"
#include "labels/label_geometry.h"
#include "labels/label_headers.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

// The pictures of one entry in formats 1-4: name 12, size 7, short date 8, comment 40.
struct EntryPictures {
  std::array<const char*, 4> pictures;
  const char* commentPicture;  // the second line of the two-line Name/Comment form
};

constexpr EntryPictures kWidePictures = {
    {"\\          \\\\     \\ \\      \\   ", "\\          \\\\     \\ ", "\\          \\   ",
     "\\          \\ \\     \\ \\                                      \\"},
    ""};
constexpr EntryPictures kIndentedPictures = {
    {"  \\          \\ \\     \\ \\      \\  ", "  \\          \\\\     \\ ", "  \\          \\   ",
     "   \\          \\ \\     \\ \\                                      \\"},
    ""};
constexpr EntryPictures kSquarePictures = {
    {"        \\          \\  \\     \\  \\      \\", " \\          \\ \\     \\   ",
     " \\          \\   ", " \\          \\ \\     \\ \\      \\ "},
    "      \\                                      \\"};

constexpr char kSleeveMargin[] = "                                        ";  // 40 blanks
constexpr char kInsertMargin[] = "           ";                               // 11 blanks

// How the file lines and the closing lines of one stock look.
struct LineLayout {
  const EntryPictures& entries;
  const char* lineStart;      // in front of the first entry of a file line
  const char* lineEnd;        // behind the last one
  bool nameOnlyIndent;        // the Name Only format starts its lines one blank further in
  int lastLine;               // the finished label is filled with empty lines up to this line
  const char* taglineMargin;  // in front of the closing tagline
  bool taglineOnTop;          // the closing line holds a blank: the tagline heads the label
  int closingCutLine;         // dashes after the closing lines; 0 for none
  int closingEmptyLines;      // lines after the tagline's empty line (and the cut line)
};

constexpr LineLayout kLineLayouts[] = {
    {kWidePictures, "", "", true, 8, "", false, 0, 0},
    {kIndentedPictures, "", "", false, 13, "", false, 0, 1},
    {kSquarePictures, "", "", false, 22, "", true, 0, 3},
    {kSquarePictures, "", "", false, 20, "", false, 0, 0},
    {kWidePictures, kSleeveMargin, "", true, 39, kSleeveMargin, false, 0, 0},
    {kIndentedPictures, ".          ", "          .", true, 57, kInsertMargin, false, 132, 5},
};

const LineLayout& LayoutOf(int labelSize) {
  return kLineLayouts[KnownSize(labelSize) - 1];
}

// The values an entry picture takes in order: name, size, and then the short date, or the
// comment in the one-line Name/Comment form. Pictures with fewer fields leave the rest. A
// control byte of a name read from the disk, or of a comment kept by the disk library, never
// reaches the printer as a code.
std::vector<PictureValue> EntryValues(const FileEntry& entry, int labelFormat, bool twoLines) {
  const bool commentThird = labelFormat == 4 && !twoLines;
  return {PrintableText(entry.name), SizeColumn(entry),
          commentThird ? PrintableText(entry.comment) : ShortDate(DateColumn(entry))};
}

}  // namespace

void RenderFileLines(LabelRun& run, std::span<const FileEntry> rows, int count, int labelFormat) {
  const Stock& stock = StockOf(run.settings.labelSize);
  const LineLayout& layout = LayoutOf(run.settings.labelSize);
  const int format = KnownFormat(labelFormat);
  const int perLine = EntriesPerLine(stock, format);
  const bool twoLines = LinesPerEntryLine(stock, format) == 2;
  // Entries past the last row print as blanks: an empty text in each field.
  const std::vector<PictureValue> blanks(3, std::string());
  count = std::min(count, static_cast<int>(rows.size()));
  for (int first = 1; first <= count; first += perLine) {
    if (format == 3 && layout.nameOnlyIndent) run.output += " ";
    for (int i = first; i < first + perLine; ++i) {
      const std::string start = i == first ? layout.lineStart : "";
      run.output += FormatPicture(start + layout.entries.pictures[format - 1],
                                  i <= count ? EntryValues(rows[i - 1], format, twoLines) : blanks);
    }
    run.output += layout.lineEnd;
    run.Line();
    if (twoLines) {
      run.Line(
          FormatPicture(layout.entries.commentPicture, {PrintableText(rows[first - 1].comment)}));
    }
    run.labelLines += twoLines ? 2 : 1;
    CheckLabelBreak(run);
  }
  FinishLabel(run);
}

void CheckLabelBreak(LabelRun& run) {
  if (run.labelLines < StockOf(run.settings.labelSize).linesPerLabel) return;
  ++run.labelNumber;
  run.Line();
  run.Line();
  using enum PrinterCodeId;
  run.Codes({Subscript, Condensed, BoldOn});
  WriteContinuationHeader(run);
  run.Codes({ExpandOff, Subscript, BoldOff});
  run.labelLines = 0;
}

void FinishLabel(LabelRun& run) {
  const Stock& stock = StockOf(run.settings.labelSize);
  const LineLayout& layout = LayoutOf(run.settings.labelSize);
  for (int line = run.labelLines + 2; line <= layout.lastLine; ++line) run.Line();
  const std::string tagline =
      layout.taglineOnTop ? std::string(" ") : layout.taglineMargin + run.settings.tagline;
  run.Code(PrinterCodeId::BoldOn);
  run.output += CentredText(tagline, stock.tagWidth);
  run.Code(PrinterCodeId::BoldOff);
  run.Line();
  run.Line();
  if (layout.closingCutLine > 0) run.Line(std::string(layout.closingCutLine, '-'));
  for (int i = 0; i < layout.closingEmptyLines; ++i) run.Line();
}

}  // namespace quillmark
