#include "labels/print_labels.h"

#include <algorithm>

#include "labels/label_geometry.h"
#include "labels/label_headers.h"
#include "labels/label_renderer.h"
#include "labels/label_run.h"

namespace quillmark {
namespace {

// The narrow stocks print disk comments of at most this many characters.
constexpr std::size_t kNarrowCommentWidth = 42;

bool IsNarrowStock(int labelSize) {
  return labelSize == 3 || labelSize == 4;
}

}  // namespace

std::string RenderLabelCopy(Catalogue& catalogue, const Settings& settings, int labelCount) {
  LabelRun run{settings, catalogue.disk, labelCount};
  run.Code(PrinterCodeId::LineSet);
  run.Code(PrinterCodeId::Subscript);
  run.Code(PrinterCodeId::Condensed);
  run.Code(PrinterCodeId::BoldOn);
  WriteFirstLabelHeader(run);
  run.Code(PrinterCodeId::ExpandOff);
  run.Code(PrinterCodeId::Subscript);
  run.Code(PrinterCodeId::BoldOff);
  for (std::string& comment : catalogue.disk.diskComments) {
    if (comment.empty()) continue;
    if (IsNarrowStock(settings.labelSize))
      comment.resize(std::min(comment.size(), kNarrowCommentWidth));
    WriteDiskCommentLine(run, comment);
    ++run.labelLines;
  }
  RenderFileLines(run, catalogue.entries, catalogue.count, settings.labelFormat);
  return run.output;
}

}  // namespace quillmark
