#include "labels/label_job.h"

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

void LabelJob(Catalogue& catalogue, const Settings& settings, int copies,
              const LabelJobSteps& steps) {
  const int labelCount = CountLabels(catalogue, settings);
  // Counting up to the copy count, not until it is met, so that a count below 1 prints nothing.
  for (int copy = 1; copy <= copies; ++copy) {
    if (steps.beforeCopy) steps.beforeCopy(copy);
    // Cut before the header, which on the square stock carries the first comment too: so the
    // first copy of a job prints the same lines as every later one.
    CutDiskCommentsToStock(catalogue.disk, settings);
    steps.write(RenderLabelCopy(catalogue, settings, labelCount));
  }
}

void CutDiskCommentsToStock(DiskInfo& disk, const Settings& settings) {
  if (!IsNarrowStock(settings.labelSize)) return;
  for (std::string& comment : disk.diskComments)
    comment.resize(std::min(comment.size(), kNarrowCommentWidth));
}

std::string RenderLabelCopy(const Catalogue& catalogue, const Settings& settings, int labelCount) {
  LabelRun run{settings, catalogue.disk, labelCount};
  using enum PrinterCodeId;
  run.Codes({LineSet, Subscript, Condensed, BoldOn});
  WriteFirstLabelHeader(run);
  run.Codes({ExpandOff, Subscript, BoldOff});
  for (const std::string& comment : catalogue.disk.diskComments) {
    if (comment.empty()) continue;
    WriteDiskCommentLine(run, comment);
    ++run.labelLines;
  }
  RenderFileLines(run, catalogue.entries, catalogue.count, settings.labelFormat);
  return run.output;
}

std::string ClosingCodes(const Settings& settings) {
  using enum PrinterCodeId;
  return settings.bytes(CondensedOff) + settings.bytes(SubscriptOff) + settings.bytes(Reset);
}

}  // namespace quillmark
