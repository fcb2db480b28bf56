#include "labels/label_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/label_fixture.h"
#include "labels/label_geometry.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::LabelCatalogue;
using testing::LabelSettings;

// Each copy is announced before its bytes are made, and every copy, the first one too, is
// made from the comments cut to the stock: the cut stays in the catalogue.
TEST(LabelJob, AnnouncesEachCopyAndWritesItCutToTheStock) {
  Catalogue catalogue = LabelCatalogue();
  const Settings settings = LabelSettings(3, 4);
  Catalogue cut = catalogue;
  CutDiskCommentsToStock(cut.disk, settings);
  const std::string copy = RenderLabelCopy(cut, settings, CountLabels(cut, settings));
  std::vector<std::string> steps;
  LabelJob(catalogue, settings, 2,
           {.beforeCopy = [&](int number) { steps.push_back("copy " + std::to_string(number)); },
            .write = [&](const std::string& bytes) { steps.push_back(bytes); }});
  EXPECT_EQ(steps, (std::vector<std::string>{"copy 1", copy, "copy 2", copy}));
  EXPECT_EQ(catalogue.disk.diskComments, cut.disk.diskComments);
}

// The tools announce nothing.
TEST(LabelJob, WithoutAnAnnouncementItJustWrites) {
  Catalogue catalogue = LabelCatalogue();
  const Settings settings = LabelSettings(1, 1);
  std::string written;
  LabelJob(catalogue, settings, 1, {.write = [&](const std::string& bytes) { written += bytes; }});
  EXPECT_EQ(written, RenderLabelCopy(catalogue, settings, CountLabels(catalogue, settings)));
}

TEST(RenderLabelCopy, EveryStockAndFormatMatchesItsGolden) {
  for (int size = 1; size <= 6; ++size) {
    for (int format = 1; format <= 4; ++format) {
      const std::string name =
          "labels/stock" + std::to_string(size) + "_format" + std::to_string(format) + ".txt";
      SCOPED_TRACE(name);
      Catalogue catalogue = LabelCatalogue();
      const Settings settings = LabelSettings(size, format);
      CutDiskCommentsToStock(catalogue.disk, settings);
      const std::string bytes =
          RenderLabelCopy(catalogue, settings, CountLabels(catalogue, settings));
      testing::ExpectGolden(name, testing::ReadableBytes(bytes));
    }
  }
}

TEST(CutDiskCommentsToStock, OnlyTheNarrowStocksCutTo42) {
  const std::string longComment = "Second comment: longer than forty-two characters.";
  for (int size = 1; size <= 6; ++size) {
    SCOPED_TRACE(size);
    DiskInfo disk;
    disk.diskComments = {"short", "", longComment, "", ""};
    CutDiskCommentsToStock(disk, LabelSettings(size, 1));
    const bool narrow = size == 3 || size == 4;
    EXPECT_EQ(disk.diskComments,
              (std::array<std::string, 5>{
                  "short", "", narrow ? longComment.substr(0, 42) : longComment, "", ""}));
  }
}

// Rendering changes nothing it is given: a comment not cut first prints whole.
TEST(RenderLabelCopy, PrintsTheDiskCommentsAsTheyStand) {
  const Catalogue catalogue = LabelCatalogue();
  const std::string bytes = RenderLabelCopy(catalogue, LabelSettings(3, 1), 2);
  EXPECT_NE(bytes.find(catalogue.disk.diskComments[2]), std::string::npos);
}

TEST(RenderLabelCopy, WithoutDiskCommentsTheFilesFollowTheHeader) {
  Catalogue catalogue = LabelCatalogue();
  catalogue.disk.diskComments = {};
  catalogue.disk.volume = std::string(12, '\xFF');  // the volume prompt left empty
  const Settings settings = LabelSettings(1, 1);
  const std::string bytes = RenderLabelCopy(catalogue, settings, 2);
  EXPECT_NE(bytes.find("Total \x1bT\x1bW1 " + catalogue.disk.volume + "\x1bW0\r\n" +
                       std::string(59, '-') + "\r\n\x1bW0\x1bS1\x1b" + "FAUTOEXEC.BAT"),
            std::string::npos);
}

// A name or volume label from the disk, or a comment from anywhere but the keyboard (a disk
// library, a comments file), with control bytes in it prints as the same text with "?" for
// each, on every stock and in every format: no code reaches the printer, and every column
// stays where it was.
TEST(RenderLabelCopy, ControlBytesOfNamesAndCommentsPrintAsPlaceholders) {
  Catalogue raw = LabelCatalogue();
  Catalogue placeholders = LabelCatalogue();
  raw.disk.volume =
      "W\x1b"
      "K\x07\x0c\x7f";
  placeholders.disk.volume = "W?K???";
  raw.entries[2].name = "C\x1bN\x07I\x0c.S\x01\x1f";
  placeholders.entries[2].name = "C?N?I?.S??";
  // The first disk comment heads the square label; file comments print in formats 3 and 4.
  raw.disk.diskComments[0] = "Back\x1b@up";
  placeholders.disk.diskComments[0] = "Back?@up";
  raw.disk.diskComments[2] = "eject\x0cnow";
  placeholders.disk.diskComments[2] = "eject?now";
  raw.entries[0].comment =
      "Start\x1b"
      "E\x0f";
  placeholders.entries[0].comment = "Start?E?";
  for (int size = 1; size <= 6; ++size) {
    for (int format = 1; format <= 4; ++format) {
      SCOPED_TRACE("stock " + std::to_string(size) + ", format " + std::to_string(format));
      const Settings settings = LabelSettings(size, format);
      EXPECT_EQ(RenderLabelCopy(raw, settings, CountLabels(raw, settings)),
                RenderLabelCopy(placeholders, settings, CountLabels(placeholders, settings)));
    }
  }
}

}  // namespace
}  // namespace quillmark
