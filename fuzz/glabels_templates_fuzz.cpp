// A gLabels template file's bytes in: the templates read, and each one that is read laid out
// for every stock it takes. A bad value leaves its template out with a problem named; nothing
// may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vprinter/glabels_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<quillmark::GlabelsPaper> papers = {{"A4", 8.27, 11.69}, {"US-Letter", 8.5, 11}};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quillmark::ReadGlabelsPapers(text);
  for (const quillmark::SheetTemplate& sheet :
       quillmark::ReadGlabelsTemplates(text, papers, "fuzz").sheets) {
    for (const int stock : sheet.stocks) quillmark::ForStock(sheet, stock);
  }
  return 0;
}
