#pragma once
#include <functional>
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"

namespace quillmark {

// What a label job does around its copies: `beforeCopy` hears of each copy before it is made
// (1 for the first; the program shows its progress), `write` takes the bytes of each copy as
// it is made. A job without `beforeCopy` just writes.
struct LabelJobSteps {
  std::function<void(int copy)> beforeCopy = {};
  std::function<void(const std::string& bytes)> write;
};

// The label set of the catalogue, `copies` times, as Print Label prints it: the labels counted
// once, then for each copy `beforeCopy`, the disk comments cut to the stock
// (CutDiskCommentsToStock: they stay cut in the catalogue), the copy rendered
// (RenderLabelCopy) and written. A count below 1 prints nothing. Throws what `write` throws.
void LabelJob(Catalogue& catalogue, const Settings& settings, int copies,
              const LabelJobSteps& steps);

// The one change printing makes to the stored disk comments: on the narrow stocks 3 and 4
// each is cut to the 42 characters those labels print, and stays cut in the catalogue.
void CutDiskCommentsToStock(DiskInfo& disk, const Settings& settings);

// One copy of the label set of the catalogue, as the printer receives it: the set-up codes,
// the first label's header, the disk comments and the file lines with their continuation
// labels and the closing tagline. The disk comments print as they stand: on the narrow
// stocks, cut them first (CutDiskCommentsToStock). A control byte of a name, the volume or a
// comment prints as a placeholder (PrintableText), never as a code.
std::string RenderLabelCopy(const Catalogue& catalogue, const Settings& settings, int labelCount);

// Condensed off, subscript off and reset: what the printer gets before the program lets go
// of its port, so that it is left as it was found.
std::string ClosingCodes(const Settings& settings);

}  // namespace quillmark
