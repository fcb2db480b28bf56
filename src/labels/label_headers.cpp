#include "labels/label_headers.h"

#include <algorithm>

#include "labels/format_picture.h"
#include "labels/label_geometry.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

// How the headers and disk comment lines of one stock differ from the others'.
struct HeaderLayout {
  int cutLine;             // dashes of the cut line heading every label; 0 for none
  bool taglineAtTop;       // the square label carries its tagline above the header
  bool shortPictures;      // the narrow stocks use the short pictures and label line
  bool blankBeforeVolume;  // the first header's total part ends in a blank
  int firstVolumeWidth;    // the room the volume name is right-aligned in
  int continuationVolumeWidth;
  int continuationEmptyLines;  // empty lines that open a continuation header
  const char* commentOpen;     // the frame around a disk comment
  int commentWidth;
  const char* commentClose;
};

constexpr HeaderLayout kHeaderLayouts[] = {
    {0, false, false, true, 13, 13, 0, "* ", 54, "  *"},
    {0, false, false, false, 17, 17, 1, "*     ", 54, "     *"},
    {0, true, true, false, 13, 12, 3, "* ", 42, " *"},
    {0, false, true, false, 13, 12, 0, "* ", 42, " *"},
    {132, false, false, true, 13, 13, 0, "* ", 54, "  *"},
    {86, false, false, true, 17, 17, 0, "*     ", 54, "     *"},
};

constexpr std::string_view kLabelPicture = "Label:\\                        \\";
constexpr std::string_view kShortLabelPicture = "Label:\\              \\";

const HeaderLayout& LayoutOf(int labelSize) {
  return kHeaderLayouts[KnownSize(labelSize) - 1];
}

std::string Blanks(int count) {
  return std::string(std::max(count, 0), ' ');
}
std::string Dashes(int count) {
  return std::string(count, '-');
}

// The volume name right-aligned in `width` columns, printed large, without the codes its
// control bytes would be.
void WriteVolumePart(LabelRun& run, int width) {
  run.Code(PrinterCodeId::SubscriptOff);
  run.Code(PrinterCodeId::Expand);
  run.output +=
      Blanks(width - static_cast<int>(run.disk.volume.size())) + PrintableText(run.disk.volume);
  run.Code(PrinterCodeId::ExpandOff);
  run.Line();
}

// The square label's top: the centred tagline, four empty lines and the first disk comment.
// A comment kept in the disk library may hold what no field lets anyone type (it came from an
// older program, or from the file edited by hand): its control bytes print as placeholders,
// never as codes that reset the printer or eject a page.
void WriteTaglineBlock(LabelRun& run) {
  run.Line(CentredText(run.settings.tagline, StockOf(3).tagWidth));
  for (int i = 0; i < 4; ++i) run.Line();
  run.output += "  ";
  run.Code(PrinterCodeId::SubscriptOff);
  run.output += PrintableText(run.disk.diskComments[0]);
  run.Code(PrinterCodeId::Subscript);
  run.Line();
}

void WriteCutLine(LabelRun& run, const HeaderLayout& layout) {
  if (layout.cutLine > 0) run.Line(Dashes(layout.cutLine));
}

}  // namespace

std::string ShortDate(std::string_view date) {
  std::string shortDate(date.substr(0, 6));
  if (date.size() >= 8) shortDate += date.substr(date.size() - 2);
  return shortDate;
}

std::string CentredText(std::string_view text, int width) {
  const int room = width - static_cast<int>(text.size());
  // Half of an odd room lies between two whole numbers; the even one of them is taken.
  const int half = room / 2;
  const int blanks = room % 2 == 0 ? half : half + half % 2;
  return Blanks(blanks) + std::string(text);
}

void WriteFirstLabelHeader(LabelRun& run) {
  const Stock& stock = StockOf(run.settings.labelSize);
  const HeaderLayout& layout = LayoutOf(run.settings.labelSize);
  const std::string margin = Blanks(stock.headerMargin);
  const DiskInfo& disk = run.disk;
  WriteCutLine(run, layout);
  if (layout.taglineAtTop) {
    run.Line();
    WriteTaglineBlock(run);
  }
  if (layout.shortPictures) {
    run.Line(FormatPicture(kShortAvailPicture,
                           {ShortDate(ReadDateText(disk.readDate)), disk.freeBytes}));
    run.output += FormatPicture(kShortTotalPicture, {disk.filesRead, disk.totalBytes});
  } else {
    run.Line(FormatPicture(margin + std::string(kAvailPicture),
                           {ReadDateText(disk.readDate), disk.freeBytes}));
    run.output +=
        FormatPicture(margin + std::string(kTotalPicture), {disk.filesRead, disk.totalBytes});
  }
  if (layout.blankBeforeVolume) run.output += " ";
  WriteVolumePart(run, layout.firstVolumeWidth);
  run.Line(margin + Dashes(stock.separatorDashes));
}

void WriteContinuationHeader(LabelRun& run) {
  const Stock& stock = StockOf(run.settings.labelSize);
  const HeaderLayout& layout = LayoutOf(run.settings.labelSize);
  const std::string margin = Blanks(stock.headerMargin);
  WriteCutLine(run, layout);
  for (int i = 0; i < layout.continuationEmptyLines; ++i) run.Line();
  if (layout.taglineAtTop) {
    WriteTaglineBlock(run);
    run.Line();
  }
  const std::string labelText =
      " " + std::to_string(run.labelNumber) + " of " + std::to_string(run.labelCount);
  const std::string_view picture = layout.shortPictures ? kShortLabelPicture : kLabelPicture;
  run.output += FormatPicture(margin + std::string(picture), {labelText});
  WriteVolumePart(run, layout.continuationVolumeWidth);
  run.Line(margin + Dashes(stock.separatorDashes));
}

void WriteDiskCommentLine(LabelRun& run, std::string_view comment) {
  const HeaderLayout& layout = LayoutOf(run.settings.labelSize);
  run.output += Blanks(StockOf(run.settings.labelSize).headerMargin);
  run.Code(PrinterCodeId::BoldOn);
  run.output += layout.commentOpen;
  run.output += PrintableText(std::string(comment));
  run.output += Blanks(layout.commentWidth - static_cast<int>(comment.size()));
  run.output += layout.commentClose;
  run.Code(PrinterCodeId::BoldOff);
  run.Line();
}

}  // namespace quillmark
