#include "platform/printer/render_options.h"

#include <algorithm>
#include <cctype>

namespace quillmark {
namespace {

struct PaperName {
  std::string_view name;
  Paper paper;
};
constexpr PaperName kPapers[] = {
    {"letter", Paper::Letter}, {"a4", Paper::A4}, {"continuous", Paper::Continuous}};

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  for (const PaperName& p : kPapers) {
    const bool same = std::ranges::equal(name, p.name, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (same) return p.paper;
  }
  return std::nullopt;
}

}  // namespace quillmark
