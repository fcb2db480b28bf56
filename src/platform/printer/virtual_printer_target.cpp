#include "platform/printer/virtual_printer_target.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/printer/render_tool.h"

namespace quillmark {
namespace {

constexpr std::string_view kMarginWord = "margin=";
constexpr std::string_view kStockWord = "stock=";

// Applies one setting word: a paper name, 9 or 24 pins, or margin=INCHES. False for a word
// that is none of these.
bool ApplySetting(std::string_view word, RenderOptions& options) {
  if (const std::optional<Paper> paper = PaperNamed(word)) {
    options.paper = *paper;
    return true;
  }
  if (word == "9" || word == "24") {
    options.pins = word == "9" ? 9 : 24;
    return true;
  }
  if (word.size() == kStockWord.size() + 1 && word.starts_with(kStockWord) && word.back() >= '1' &&
      word.back() <= '6') {
    options.stock = word.back() - '0';
    return true;
  }
  if (!word.starts_with(kMarginWord)) return false;
  word.remove_prefix(kMarginWord.size());
  double inches = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), inches);
  if (error != std::errc() || end != word.data() + word.size() || inches < 0 || inches > 4)
    return false;
  options.leftMargin = inches;
  return true;
}

// The options of "KIND,SETTING,...": nothing when a setting is not one.
std::optional<RenderOptions> OptionsOf(std::string_view settings, OutputFormat format) {
  RenderOptions options;
  options.format = format;
  while (!settings.empty()) {
    settings.remove_prefix(1);  // the comma
    const std::string_view word = settings.substr(0, settings.find(','));
    if (!ApplySetting(word, options)) return std::nullopt;
    settings.remove_prefix(word.size());
  }
  return options;
}

constexpr char kFormFeed = '\f';

}  // namespace

void VirtualPrinterTarget::EndJob() {
  if (job_.empty()) return;
  // A spooler starts every job on a fresh sheet; the printer keeps its modes from the last.
  if (!printed_.empty()) printed_ += kFormFeed;
  printed_ += job_;
  job_.clear();
  RenderOnTool(renderTool_, printed_, options_, path());
}

std::unique_ptr<PrinterTarget> MakeVirtualPrinter(const std::string& text,
                                                  const std::string& workingDirectory,
                                                  const std::string& renderTool) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return nullptr;
  const std::string_view head = std::string_view(text).substr(0, colon);
  const std::size_t comma = head.find(',');
  const std::optional<OutputFormat> format = FormatNamed(head.substr(0, comma));
  if (!format) return nullptr;
  const std::optional<RenderOptions> options =
      OptionsOf(head.substr(std::min(comma, head.size())), *format);
  if (!options) return nullptr;
  const std::string file = text.substr(colon + 1);
  return std::make_unique<VirtualPrinterTarget>(
      file.starts_with('/') ? file : workingDirectory + "/" + file, *options, renderTool);
}

}  // namespace quillmark
