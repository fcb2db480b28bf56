#pragma once
#include <string>

#include "catalogue/catalogue.h"
#include "config/settings.h"

namespace quillmark {

// One copy of the label set of the catalogue, as the printer receives it: the set-up codes,
// the first label's header, the disk comments and the file lines with their continuation
// labels and the closing tagline. On the narrow stocks 3 and 4 each disk comment is cut to
// 42 characters first, and stays cut in the catalogue.
std::string RenderLabelCopy(Catalogue& catalogue, const Settings& settings, int labelCount);

}  // namespace quillmark
