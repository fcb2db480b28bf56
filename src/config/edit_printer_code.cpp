#include <algorithm>

#include "config/editor_screen.h"
#include "config/printer_code.h"
#include "platform/text/characters.h"
#include "ui/colours.h"
#include "ui/dialogs.h"
#include "ui/edit_field.h"
#include "ui/screen.h"

namespace quillmark {
namespace {

constexpr char kLengthRefused[] = "Invalid code-Must be 3 digits each-See Documentation... ";
constexpr char kDigitsRefused[] = "Printer codes must be NUMBERS only... ";
constexpr char kValueRefused[] = "Invalid code-Each must be 000 to 255-See Documentation... ";

// Why a code cannot be kept, or nullptr when it can. The checks come in this order so a
// group is looked at only once the text is whole groups of digits.
const char* Refusal(const std::string& codeText) {
  if (codeText.size() % 3 != 0) return kLengthRefused;
  if (!std::all_of(codeText.begin(), codeText.end(), IsDigit)) return kDigitsRefused;
  for (std::size_t group = 0; group < codeText.size(); group += 3) {
    if (codeText.compare(group, 3, "255") > 0) return kValueRefused;
  }
  return nullptr;
}

}  // namespace

std::string EditPrinterCode(Console& console, int row, int column, int width, Colours colours,
                            const std::string& prompt, const std::string& codeText) {
  std::string text = codeText;
  for (;;) {
    text = EditField(console, row, column, -width, colours, prompt, text);
    const char* refusal = Refusal(text);
    if (refusal == nullptr) return text;
    ErrorTone(console);
    ScrollingPrompt(console, 25, 0, {colours::kLightGrey, colours::kBlack}, refusal);
    DrawBannerRow(console);
  }
}

}  // namespace quillmark
