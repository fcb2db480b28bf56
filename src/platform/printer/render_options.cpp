/*
 * Translates between the paper and format words of the options and their enum values, and picks
 * the label stock for the layout. Each pair of lookups reads one table in both directions, so a
 * word and its value cannot drift apart.
 */
#include "platform/printer/render_options.h"

#include <algorithm>
#include <cctype>

namespace quillmark {
namespace {

struct PaperWord {
  std::string_view name;
  Paper paper;
};
// Names must be in lower case here, since PaperNamed lowers only the letters it is given.
constexpr PaperWord kPapers[] = {
    {"letter", Paper::Letter}, {"a4", Paper::A4}, {"continuous", Paper::Continuous}};

struct FormatWord {
  std::string_view name;
  OutputFormat format;
};
constexpr FormatWord kFormats[] = {{"pdf", OutputFormat::Pdf}, {"png", OutputFormat::Png}};

}  // namespace

int LaidOutStock(const RenderOptions& options) {
  // With no stock of its own and jobs of stocks 0, 3 and 5, the answer is 3.
  if (options.stock != 0) return options.stock;
  const auto named =
      std::ranges::find_if(options.jobs, [](const PortJob& job) { return job.stock != 0; });
  return named == options.jobs.end() ? 0 : named->stock;
}

std::optional<Paper> PaperNamed(std::string_view name) {
  for (const PaperWord& p : kPapers) {
    const bool same = std::ranges::equal(name, p.name, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    if (same) return p.paper;
  }
  return std::nullopt;
}

std::string_view PaperName(Paper paper) {
  // The result is used unchecked, so each Paper value needs a row in kPapers.
  return std::ranges::find(kPapers, paper, &PaperWord::paper)->name;
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  const auto* word = std::ranges::find(kFormats, name, &FormatWord::name);
  if (word == std::end(kFormats)) return std::nullopt;
  return word->format;
}

std::string_view FormatName(OutputFormat format) {
  return std::ranges::find(kFormats, format, &FormatWord::format)->name;
}

}  // namespace quillmark
