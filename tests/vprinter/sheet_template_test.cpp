#include "platform/printer/sheet_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/golden.h"

namespace quillmark {
namespace {

constexpr char kSound[] =
    "# a comment line\n"
    "name = test-sheet\n"
    "paper = a4\n"
    "stock = 3   # the square stock\n"
    "label-width = 70mm\n"
    "label-height = 2.75in\n"
    "columns = 2\n"
    "rows = 3\n"
    "first-cell = 10mm 0.5in\n"
    "pitch = 80mm 3in\n"
    "corner-radius = 2mm\n";

// The sound template with the line that starts with `key` replaced by `line` (or left out).
std::string With(const std::string& key, const std::string& line) {
  std::string text = kSound;
  const std::size_t at = text.find("\n" + key) + 1;
  text.replace(at, text.find('\n', at) + 1 - at, line.empty() ? "" : line + "\n");
  return text;
}

TEST(ReadSheetTemplate, ReadsEveryFieldInInchesOrMillimetres) {
  const SheetReading reading = ReadSheetTemplate(kSound);
  ASSERT_TRUE(reading.sheet) << reading.problem;
  const SheetTemplate& s = *reading.sheet;
  EXPECT_EQ(s.name, "test-sheet");
  EXPECT_EQ(s.paperName, "a4");
  EXPECT_EQ(s.kind, PaperKind::Sheet);
  EXPECT_DOUBLE_EQ(s.paperWidth, 210 / 25.4);
  EXPECT_DOUBLE_EQ(s.paperHeight, 297 / 25.4);
  EXPECT_EQ(s.stock, 3);
  EXPECT_EQ(s.stocks, std::vector<int>{3});
  EXPECT_DOUBLE_EQ(s.labelWidth, 70 / 25.4);
  EXPECT_DOUBLE_EQ(s.labelHeight, 2.75);
  EXPECT_EQ(s.CellsPerSheet(), 6);
  EXPECT_DOUBLE_EQ(s.left, 10 / 25.4);
  EXPECT_DOUBLE_EQ(s.top, 0.5);
  EXPECT_DOUBLE_EQ(s.pitchAcross, 80 / 25.4);
  EXPECT_DOUBLE_EQ(s.pitchDown, 3);
  EXPECT_DOUBLE_EQ(s.cornerRadius, 2 / 25.4);
}

TEST(ReadSheetTemplate, RefusesAFaultyTemplateSayingWhy) {
  struct Case {
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {With("rows", ""), "no rows"},
      {With("corner-radius", ""), "no corner-radius"},
      {With("paper", "paper = continuous"), "bad paper 'continuous'"},
      {With("stock", "stock = 7"), "bad stock '7'"},
      {With("columns", "columns = 2.5"), "bad columns '2.5'"},
      {With("label-width", "label-width = 70"), "bad label-width '70'"},
      {With("first-cell", "first-cell = 10mm"), "bad first-cell '10mm'"},
      {With("name", "colour = red"), "unknown key 'colour'"},
      {With("name", "name = a/b"), "bad name 'a/b'"},
      {std::string(kSound) + "rows = 2\n", "'rows' twice"},
      {With("rows", "rows = 4"), "cell 8 is off the page"},
      {With("first-cell", "first-cell = 70mm 0.5in"), "cell 6 is off the page"},
      {With("pitch", "pitch = 60mm 3in"), "the pitch across is less than a label's width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const SheetReading reading = ReadSheetTemplate(c.text);
    EXPECT_FALSE(reading.sheet);
    EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
  }
}

TEST(FindSheetTemplate, TheUsersFolderComesFirstThenTheShippedOne) {
  const std::string dir = testing::ScratchDirectory("sheet_template_find");
  const std::string user = dir + "/data/quillmark/sheets";
  std::filesystem::create_directories(user);
  std::ofstream(user + "/avery-5196.sheet") << With("name", "name = my-5196");
  std::ofstream(user + "/broken.sheet") << With("pitch", "");

  const std::vector<std::string> folders =
      SheetFolders({"XDG_DATA_HOME=" + dir + "/data", "HOME=/nonexistent"});
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], user);
  EXPECT_EQ(folders[1], std::string(QM_BINARY_DIR) + "/share/quillmark/sheets");
  EXPECT_EQ(SheetFolders({"HOME=/home/ann"})[0], "/home/ann/.local/share/quillmark/sheets");

  EXPECT_EQ(FindSheetTemplate("avery-5196", folders).sheet->name, "my-5196");
  EXPECT_EQ(FindSheetTemplate("avery-5161", folders).sheet->name, "avery-5161");
  const SheetReading broken = FindSheetTemplate("broken", folders);
  EXPECT_FALSE(broken.sheet);
  EXPECT_EQ(broken.problem, user + "/broken.sheet: no pitch");
  const SheetReading missing = FindSheetTemplate("avery-9999", folders);
  EXPECT_FALSE(missing.sheet);
  EXPECT_NE(missing.problem.find("no sheet template called 'avery-9999' in " + user),
            std::string::npos);
}

}  // namespace
}  // namespace quillmark
