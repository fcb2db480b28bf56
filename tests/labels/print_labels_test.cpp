#include "labels/print_labels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "labels/label_fixture.h"
#include "labels/label_geometry.h"
#include "platform/scripted_machine.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::LabelCatalogue;
using testing::LabelSettings;

TEST(RenderLabelCopy, EveryStockAndFormatMatchesItsGolden) {
  for (int size = 1; size <= 6; ++size) {
    for (int format = 1; format <= 4; ++format) {
      const std::string name =
          "labels/stock" + std::to_string(size) + "_format" + std::to_string(format) + ".txt";
      SCOPED_TRACE(name);
      Catalogue catalogue = LabelCatalogue();
      const Settings settings = LabelSettings(size, format);
      const std::string bytes =
          RenderLabelCopy(catalogue, settings, CountLabels(catalogue, settings));
      testing::ExpectGolden(name, testing::ReadableBytes(bytes));
    }
  }
}

// The printer as the job sees it: the bytes of every write, the progress line on the screen
// when each write came, and the flushes.
struct RecordingPrinter : PrinterSink {
  explicit RecordingPrinter(ScriptedMachine& machine) : machine(machine) {}
  void Write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    progress.push_back(machine.RowText(12));
    flushedAfter.push_back(false);
  }
  void Flush() override {
    ++flushes;
    if (!flushedAfter.empty()) flushedAfter.back() = true;
  }
  ScriptedMachine& machine;
  std::vector<std::string> writes;
  std::vector<std::string> progress;
  std::vector<bool> flushedAfter;
  int flushes = 0;
};

struct PrintLabelsTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  RecordingPrinter printer{machine};
  Catalogue catalogue = LabelCatalogue();
  Settings settings = LabelSettings(1, 1);
  std::vector<int> statusAnswers;  // one per query; the last one repeats
  std::vector<int> portsAsked;

  PrinterStatusQuery Status() {
    return [this](int port) {
      portsAsked.push_back(port);
      const std::size_t next = std::min(portsAsked.size(), statusAnswers.size()) - 1;
      return statusAnswers.empty() ? 0 : statusAnswers[next];
    };
  }
  void Print(int copyCount) {
    PrintLabels(console, catalogue, settings, copyCount, printer, Status());
  }
};

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST_F(PrintLabelsTest, ThreeCopiesEachWithItsProgressLineAndWholeLabelSet) {
  Print(3);
  ASSERT_EQ(printer.writes.size(), 3u);
  for (int copy = 0; copy < 3; ++copy) {
    SCOPED_TRACE(copy + 1);
    testing::ExpectGolden("labels/stock1_format1.txt",
                          testing::ReadableBytes(printer.writes[copy]));
    EXPECT_EQ(Trimmed(printer.progress[copy]),
              "- Printing " + std::to_string(copy + 1) + " of 3 -");
  }
  EXPECT_EQ(printer.flushes, 1);
  EXPECT_TRUE(printer.flushedAfter.back());
  EXPECT_EQ(portsAsked, std::vector<int>{1});
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(PrintLabelsTest, NothingPrintsBeforeADiskHasBeenRead) {
  catalogue.disk.totalBytes = 0;
  machine.Keys("x");
  Print(1);
  EXPECT_TRUE(printer.writes.empty());
  EXPECT_TRUE(portsAsked.empty());
  testing::ExpectGolden("labels/no_disk_read_screen.txt", machine.ScreenText());
  EXPECT_EQ(machine.tones().size(), 3u);
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, ContinueAsksAgainAndAbortPrintsNothing) {
  statusAnswers = {0x1000};  // never selected
  machine.Keys("ca");
  Print(1);
  EXPECT_TRUE(printer.writes.empty());
  EXPECT_EQ(printer.flushes, 0);
  EXPECT_EQ(portsAsked, (std::vector<int>{1, 1}));
  EXPECT_EQ(machine.tones().size(), 6u);  // the prompt came twice
  testing::ExpectGolden("labels/printer_not_ready_screen.txt", machine.ScreenText());
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, ContinueOnceThePrinterIsReadyPrints) {
  statusAnswers = {0x2000, 0};
  settings.printerPort = 2;
  machine.Keys("C");
  Print(1);
  EXPECT_EQ(portsAsked, (std::vector<int>{2, 2}));
  ASSERT_EQ(printer.writes.size(), 1u);
  EXPECT_EQ(printer.flushes, 1);
}

TEST_F(PrintLabelsTest, ContinueTestsForADiskAgain) {
  statusAnswers = {0x0800};
  machine.Keys("c");
  // The disk is forgotten while the prompt waits: the next pass finds no disk.
  catalogue.disk.totalBytes = 1;
  PrintLabels(console, catalogue, settings, 1, printer, [&](int) {
    catalogue.disk.totalBytes = 0;
    machine.Keys("x");
    return 0x0800;
  });
  EXPECT_TRUE(printer.writes.empty());
  EXPECT_NE(machine.RowText(13).find("You must READ a disk"), std::string::npos);
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, TheSquareStockCutsDiskCommentsAndKeepsThemCut) {
  settings = LabelSettings(3, 1);
  Print(1);
  EXPECT_EQ(catalogue.disk.diskComments[0], "Backup of the accounts, December 1993");
  EXPECT_EQ(catalogue.disk.diskComments[2], "Second comment: longer than forty-two char");
  settings = LabelSettings(1, 1);
  Print(1);
  ASSERT_EQ(printer.writes.size(), 2u);
  EXPECT_NE(printer.writes[1].find("* Second comment: longer than forty-two char" +
                                   std::string(12, ' ') + "  *"),
            std::string::npos);
}

TEST_F(PrintLabelsTest, ACopyCountBelowOnePrintsNothing) {
  Print(0);
  Print(-3);
  EXPECT_TRUE(printer.writes.empty());
}

}  // namespace
}  // namespace quillmark
