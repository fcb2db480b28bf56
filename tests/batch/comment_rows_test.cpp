#include "batch/comment_rows.h"

#include <gtest/gtest.h>

#include "platform/machine/tool_errors.h"

namespace quillmark {
namespace {

TEST(ParseCommentRows, ReadsCsvAsSpreadsheetsWriteIt) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<CommentRow> rows;
  };
  const Case cases[] = {
      {"plain", "d1.img,1,first line\n", {{"d1.img", "1", "first line"}}},
      {"CR LF, no end of line",
       "d1.img,README.TXT,read me\r\nd2.img,2,x",
       {{"d1.img", "README.TXT", "read me"}, {"d2.img", "2", "x"}}},
      {"quoted comma and quote",
       "\"box/d 1.img\",1,\"a, \"\"b\"\"\"\n",
       {{"box/d 1.img", "1", "a, \"b\""}}},
      {"line break inside quotes", "d,1,\"two\nlines\"\n", {{"d", "1", "two\nlines"}}},
      {"empty lines skipped", "\n\nd,3,^Centred\n\n", {{"d", "3", "^Centred"}}},
      {"empty comment", "d,GAMES\\SAVE.DAT,\n", {{"d", "GAMES\\SAVE.DAT", ""}}},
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

TEST(IsForDisk, TheDiskAsGivenOrItsFileName) {
  const CommentRow row{"d1.img", "1", "x"};
  EXPECT_TRUE(IsForDisk(row, "d1.img"));
  EXPECT_TRUE(IsForDisk(row, "box/d1.img"));
  EXPECT_FALSE(IsForDisk(row, "box/d1.img.bak"));
  EXPECT_FALSE(IsForDisk(row, "d2.img"));
  EXPECT_FALSE(IsForDisk({"", "1", "x"}, "box/")) << "an empty disk names none";
  EXPECT_TRUE(IsForDisk({"box/d1.img", "1", "x"}, "box/d1.img"));
}

}  // namespace
}  // namespace quillmark
