#include "config/edit_configuration.h"

#include <algorithm>
#include <string_view>

#include "config/config_name.h"
#include "config/configuration_file.h"
#include "config/editor_screen.h"
#include "config/printer_code.h"
#include "device_queries/file_attributes.h"
#include "ui/colours.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

using namespace colours;

// A hint in the window below the form: one line on row 21, or two lines down to row 22.
struct Hint {
  const char* line1;
  const char* line2;
};
constexpr Hint kFormatHint{"1) Name/Size/Date    2) Name/Size    3) Name Only    4) Name/Comment",
                           nullptr};
constexpr Hint kSizeHint{"1) 3 1/2 x 15/16   2) 4 x 1 7/16   3) 2 3/4 x 2 3/4   4) 2 x 2 3/4",
                         "5) 3.5 Disk Sleeve   6) 5.25 Disk Insert"};
constexpr Hint kBoldHint{"If label prints to wide, change BOLD ON to 027071 and BOLD OFF to 027072",
                         nullptr};
constexpr Hint kLineSetHint{"Change to 027051015 for 24 pin printers", nullptr};

void DrawHint(Console& console, const Hint& hint) {
  DrawWindow(console, {20, 2, hint.line2 == nullptr ? 22 : 23, 78}, {FrameStyle::DoubleHorizontal},
             {kYellow, kRed}, "");
  PrintAt(console, {21, 0}, {kWhite, kRed}, hint.line1);
  if (hint.line2 != nullptr) PrintAt(console, {22, 0}, {kWhite, kRed}, hint.line2);
}

bool DriveAccepted(const std::string& t) {
  return t == "A" || t == "B";
}
bool YesNoAccepted(const std::string& t) {
  return t == "Y" || t == "N";
}
bool PortAccepted(const std::string& t) {
  return t == "1" || t == "2";
}
// Text comparisons, as the form has always made them: in a one-character field they let
// exactly the digits of the range through.
bool FormatAccepted(const std::string& t) {
  return t > "0" && t < "5";
}
bool SizeAccepted(const std::string& t) {
  return t > "0" && t < "7";
}

// The five one-character fields that are edited until their value is accepted.
struct ChoiceField {
  int row, column;
  const char* prompt;
  std::string ConfigurationText::*target;
  bool upperCase;
  bool (*accepted)(const std::string&);
  const Hint* hint;  // drawn before every attempt and cleared after it
};
constexpr ChoiceField kChoiceFields[] = {
    {3, 12, "DRIVE (A/B):       ", &ConfigurationText::driveLetter, true, DriveAccepted, nullptr},
    {4, 12, "LABEL FORMAT (1-4):", &ConfigurationText::labelFormat, false, FormatAccepted,
     &kFormatHint},
    {5, 12, "LABEL SIZE (1-6):  ", &ConfigurationText::labelSize, false, SizeAccepted, &kSizeHint},
    {3, 41, "PROMPT FOR VOLUME (Y/N):", &ConfigurationText::volumePrompt, true, YesNoAccepted,
     nullptr},
    {4, 41, "PRINTER PORT (1-2):     ", &ConfigurationText::printerPort, false, PortAccepted,
     nullptr},
};

// The ten code fields, rows 8-17 in file order; the hints stand beside the codes they name.
struct CodeField {
  const char* prompt;
  const Hint* hintBefore;
  bool clearAfter;
};
constexpr CodeField kCodeFields[kPrinterCodeCount] = {
    {"       EXPAND:", nullptr, false},      {"   EXPAND OFF:", nullptr, false},
    {"    CONDENSED:", nullptr, false},      {"CONDENSED OFF:", nullptr, false},
    {"      BOLD ON:", &kBoldHint, false},   {"     BOLD OFF:", nullptr, true},
    {"    SUBSCRIPT:", nullptr, false},      {"SUBSCRIPT OFF:", nullptr, false},
    {"     LINE SET:", &kLineSetHint, true}, {"        RESET:", nullptr, false},
};
constexpr int kFirstCodeRow = 8;
constexpr int kFieldColumn = 12;
constexpr int kLongWidth = 39;

// The shaded screen behind the form, with the banner on its last row.
void DrawBackground(Console& console) {
  console.Cls();
  ShadeRows(console, 1, 24);
  DrawBannerRow(console);
}

void EditChoice(Console& console, ConfigurationText& text, const ChoiceField& field) {
  std::string& value = text.*field.target;
  do {
    if (field.hint != nullptr) DrawHint(console, *field.hint);
    value = EditField(console, field.row, field.column, -1, {kYellow, kBlue}, field.prompt, value);
    if (field.upperCase) value = UpperCase(value);
    if (field.hint != nullptr) ClearHintRows(console);
  } while (!field.accepted(value));
}

void EditCodes(Console& console, ConfigurationText& text) {
  for (std::size_t id = 0; id < kPrinterCodeCount; ++id) {
    const CodeField& field = kCodeFields[id];
    if (field.hintBefore != nullptr) DrawHint(console, *field.hintBefore);
    text.codes[id] = EditPrinterCode(console, kFirstCodeRow + static_cast<int>(id), kFieldColumn,
                                     kLongWidth, {kYellow, kBlue}, field.prompt, text.codes[id]);
    if (field.clearAfter) ClearHintRows(console);
  }
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == text.npos;
}

// The save field holds a DOS name, eight characters; a longer name is offered whole in a
// field as wide as it is, so that Enter saves the configuration back under its own name. At
// its widest the field fills the row (the prompt from column 1, the arrow in column 80).
constexpr int kSaveNameWidth = 8;
constexpr int kWidestSaveName = 46;

// The name to save under: the current one without ".CFG" is offered, and an answer of
// nothing but blanks keeps the current name. A name too long for the row is not offered
// cut (a cut name is another file): the field opens empty, and Enter keeps it.
std::string EditSaveName(Console& console, const std::string& configName) {
  DrawWindow(console, {19, 15, 21, 65}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
             {kWhite, kBlue}, "");
  const std::string offered =
      configName.substr(0, configName.size() < 4 ? 0 : configName.size() - 4);
  const int width = std::max(kSaveNameWidth, static_cast<int>(offered.size()));
  const std::string entered =
      EditField(console, 20, 0, width > kWidestSaveName ? kWidestSaveName : -width,
                {kYellow, kBlue}, "Save as Configuration Filename:", offered);
  return OnlyBlanks(entered) ? configName : entered;
}

}  // namespace

void EditConfiguration(Console& console, Dos& dos, const DosFiles& files, ConfigurationText& text,
                       const std::string& homeDir, std::string& configName) {
  DrawBackground(console);
  if (FileAttributes(dos, homeDir + configName)) {
    text = ReadConfigurationText(files, homeDir + configName, text.tagline);
  }
  DrawWindow(console, {2, 10, 18, 70}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
             {kYellow, kBlue}, " Configuration ");
  DrawDivider(console, {6, 10, 6, 70}, FrameStyle::DoubleHorizontal, Orientation::Horizontal,
              {kYellow, kBlue});
  for (const ChoiceField& field : kChoiceFields) EditChoice(console, text, field);
  text.tagline = EditField(console, 7, kFieldColumn, -kLongWidth, {kYellow, kBlue},
                           "      TAGLINE:", text.tagline);
  ClearHintRows(console);
  EditCodes(console, text);
  configName = NormaliseConfigName(EditSaveName(console, configName));
  WriteConfiguration(files, homeDir + configName, text);
}

void RunConfigOnly(Console& console, Dos& dos, const DosFiles& files, const std::string& homeDir) {
  ConfigurationText empty;
  std::string configName = "QUILMARK.CFG";
  EditConfiguration(console, dos, files, empty, homeDir, configName);
}

}  // namespace quillmark
