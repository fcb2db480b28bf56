/*
 * Checks how a comments file becomes comments on a label, in three steps that share CommentRow.
 * ParseCommentRows splits the CSV text into rows or throws a ToolError naming the line.
 * CommentTargetOf then reads a row's second field as a comment line or a file, and IsForDisk
 * decides whether the row belongs to a given disk. Each step is tested alone, mostly from tables
 * of cases.
 */
#include "batch/comment_rows.h"

#include <gtest/gtest.h>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

TEST(ParseCommentRows, ReadsCsvAsSpreadsheetsWriteIt) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<CommentRow> rows;
  };
  const Case cases[] = {
      {"plain", "d1.img,1,first line\n", {{"d1.img", "1", "first line", 1}}},
      {"CR LF, no end of line",
       "d1.img,README.TXT,read me\r\nd2.img,2,x",
       {{"d1.img", "README.TXT", "read me", 1}, {"d2.img", "2", "x", 2}}},
      {"quoted comma and quote",
       "\"box/d 1.img\",1,\"a, \"\"b\"\"\"\n",
       {{"box/d 1.img", "1", "a, \"b\"", 1}}},
      {"line break inside quotes, the next row on the line after",
       "d,1,\"two\nlines\"\nd,2,x\n",
       {{"d", "1", "two\nlines", 1}, {"d", "2", "x", 3}}},
      {"empty lines skipped", "\n\nd,3,^Centred\n\n", {{"d", "3", "^Centred", 3}}},
      {"empty comment", "d,GAMES\\SAVE.DAT,\n", {{"d", "GAMES\\SAVE.DAT", "", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCommentRows(c.text), c.rows);
  }
}

TEST(ParseCommentRows, NamesTheLineOfABadRow) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"d,1,ok\nd,2\n", "line 2: 2 fields, not 3 (disk, line or file, comment)"},
      {"d,1,\"two\nlines\"\nd,1,x,y\n", "line 3: 4 fields, not 3 (disk, line or file, comment)"},
      {"d,1,\"open\n", "line 1: a quote is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseCommentRows(c.text);
      ADD_FAILURE() << "no error";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

TEST(CommentTargetOf, LineAndFileSaidOrAsOlderFilesSayThem) {
  struct Case {
    const char* field;
    std::optional<CommentTarget> target;
  };
  const Case cases[] = {
      {"line:1", CommentTarget{1, ""}},
      {"line:5", CommentTarget{5, ""}},
      {"file:2", CommentTarget{0, "2"}},  // a file called 2, which the old form cannot name
      {"file:GAMES\\SAVE.DAT", CommentTarget{0, "GAMES\\SAVE.DAT"}},
      {"3", CommentTarget{3, ""}},
      {"README.TXT", CommentTarget{0, "README.TXT"}},
      {"6", CommentTarget{0, "6"}},
      {"line:6", std::nullopt},
      {"line:0", std::nullopt},
      {"line:", std::nullopt},
      {"line:12", std::nullopt},
      {"file:", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(CommentTargetOf(c.field), c.target);
  }
}

TEST(IsForDisk, TheDiskAsGivenOrItsFileName) {
  const CommentRow row{"d1.img", "1", "x"};
  EXPECT_TRUE(IsForDisk(row, "d1.img"));
  EXPECT_TRUE(IsForDisk(row, "box/d1.img"));
  EXPECT_FALSE(IsForDisk(row, "box/d1.img.bak"));
  EXPECT_FALSE(IsForDisk(row, "d2.img"));
  // The path ends in a slash, so its file name is empty too and would equal the row's empty disk.
  EXPECT_FALSE(IsForDisk({"", "1", "x"}, "box/")) << "an empty disk names none";
  EXPECT_TRUE(IsForDisk({"box/d1.img", "1", "x"}, "box/d1.img"));
}

}  // namespace
}  // namespace quillmark
