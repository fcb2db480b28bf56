/*
 * Drives PrintLabels against a scripted machine, which supplies keys and keeps the screen and
 * tones, and a printer port that keeps the bytes. Control can go round: a disk must have been
 * read, then the printer must report ready, and if it does not, a prompt offers to abort or to
 * start again with the disk test. After that the copies go through the open channel to the port as
 * one job.
 */
#include "labels/print_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "labels/label_fixture.h"
#include "labels/label_job.h"
#include "platform/machine/failure.h"
#include "support/golden.h"
#include "support/memory_printer_target.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

using testing::LabelCatalogue;
using testing::LabelSettings;

// A row of the screen without the blanks around its text.
std::string Trimmed(std::string text) {
  // A row of nothing but blanks comes out empty: the first erase removes it all, and the second
  // then starts at npos + 1, which is 0.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A printer port that keeps what it receives, answers its status queries from a script
// (the last answer repeats) and notes the progress line on the screen as each buffer comes.
struct WatchedPrinter : MemoryPrinterTarget {
  explicit WatchedPrinter(ScriptedMachine& screen) : machine(screen) {}
  std::uint8_t Status() override {
    ++statusQueries;
    // Runs before the answer is picked, so a test can change things in the middle of a query.
    if (onStatus) onStatus();
    if (statusScript.empty()) return kPrinterReady;
    // Query 1 takes the first answer; with two answers, queries 2, 3 and later take the second. An
    // empty script has to be dealt with above, since it would make the index wrap.
    return statusScript[std::min<std::size_t>(statusQueries, statusScript.size()) - 1];
  }
  void Write(std::string_view bytes) override {
    // Thrown first, so a failed write records neither bytes nor a progress line.
    if (failure) throw Failure(*failure);
    progress.insert(Trimmed(machine.RowText(12)));
    MemoryPrinterTarget::Write(bytes);
  }
  ScriptedMachine& machine;
  std::vector<std::uint8_t> statusScript;
  std::function<void()> onStatus;
  int statusQueries = 0;
  std::optional<DosError> failure;  // the failure every write throws, if any
  std::set<std::string> progress;
};

constexpr std::uint8_t kNotSelected = kPrinterNotBusy;
// This state keeps every bit of kPrinterReady, so a check for those bits alone would take it for
// ready.
constexpr std::uint8_t kNoPaper = kPrinterReady | kPrinterOutOfPaper;

struct PrintLabelsTest : ::testing::Test {
  // The order of the members matters: they are destroyed from the last up, so the channel goes
  // before the ports that own its target, and the machine outlives the console and the printers
  // that refer to it.
  ScriptedMachine machine;
  Console console{machine};
  PrinterPorts ports{{}, testing::ScratchDirectory("print_labels")};
  WatchedPrinter* printer = nullptr;
  PrinterChannel channel;
  Catalogue catalogue = LabelCatalogue();
  Settings settings = LabelSettings(1, 1);

  void SetUp() override { Attach(1); }
  // The watched printer on port 1 or 2, and the channel open on it.
  void Attach(int port) {
    auto target = std::make_unique<WatchedPrinter>(machine);
    // The pointer is taken before the move, which empties target; the port owns the printer from
    // then on.
    printer = target.get();
    ports.SetPort(port, std::move(target));
    channel.Open(ports.Target(port), 240);
    settings.printerPort = port;
  }
  void Print(int copyCount) {
    PrintLabels(console, catalogue, settings, {copyCount, channel, ports});
  }
};

TEST_F(PrintLabelsTest, ThreeCopiesEachWithItsProgressLineAndWholeLabelSet) {
  Print(3);
  const std::string copy = RenderLabelCopy(catalogue, settings, 2);
  testing::ExpectGolden("labels/stock1_format1.txt", testing::ReadableBytes(copy));
  // Everything has reached the printer as one job, ended with the command so that a spooler
  // prints it now.
  EXPECT_EQ(printer->bytes(), copy + copy + copy);
  EXPECT_EQ(printer->jobs(), std::vector<std::string>{copy + copy + copy});
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(printer->progress, (std::set<std::string>{"- Printing 1 of 3 -", "- Printing 2 of 3 -",
                                                      "- Printing 3 of 3 -"}));
  // Readiness is asked for once before the job, not for each copy.
  EXPECT_EQ(printer->statusQueries, 1);
  EXPECT_TRUE(machine.tones().empty());
}

// The disk test comes before the printer is asked, hence no status query. The x answers the
// message.
TEST_F(PrintLabelsTest, NothingPrintsBeforeADiskHasBeenRead) {
  catalogue.disk.readDate.reset();
  machine.Keys("x");
  Print(1);
  EXPECT_EQ(printer->bytes(), "");
  EXPECT_EQ(printer->statusQueries, 0);
  testing::ExpectGolden("labels/no_disk_read_screen.txt", machine.ScreenText());
  EXPECT_EQ(machine.tones().size(), 3u);
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, ContinueAsksAgainAndAbortPrintsNothing) {
  printer->statusScript = {kNotSelected};
  // The c meets the same answer again, as the last one repeats, and the a then ends it.
  machine.Keys("ca");
  Print(1);
  EXPECT_EQ(printer->bytes(), "");
  EXPECT_EQ(printer->statusQueries, 2);
  EXPECT_EQ(machine.tones().size(), 6u);  // the prompt came twice
  testing::ExpectGolden("labels/printer_not_ready_screen.txt", machine.ScreenText());
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, ContinueOnceThePrinterIsReadyPrints) {
  Attach(2);
  printer->statusScript = {kNoPaper, kPrinterReady};
  machine.Keys("C");
  Print(1);
  EXPECT_EQ(printer->statusQueries, 2);
  EXPECT_EQ(printer->bytes(), RenderLabelCopy(catalogue, settings, 2));
}

TEST_F(PrintLabelsTest, ContinueTestsForADiskAgain) {
  printer->statusScript = {kNotSelected};
  // The disk is forgotten while the prompt waits: the next pass finds none.
  printer->onStatus = [&] {
    // The first pass has already found a disk when this runs. The c queued below is read first,
    // then this x answers the message. The second pass stops before the printer, so this runs
    // once.
    catalogue.disk.readDate.reset();
    machine.Keys("x");
  };
  machine.Keys("c");
  Print(1);
  EXPECT_EQ(printer->bytes(), "");
  EXPECT_NE(machine.RowText(13).find("You must READ a disk"), std::string::npos);
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(PrintLabelsTest, TheSquareStockCutsDiskCommentsAndKeepsThemCut) {
  settings = LabelSettings(3, 1);
  Print(1);
  EXPECT_EQ(catalogue.disk.diskComments[0], "Backup of the accounts, December 1993");
  EXPECT_EQ(catalogue.disk.diskComments[2], "Second comment: longer than forty-two char");
  settings = LabelSettings(1, 1);
  // The printer keeps the bytes of both jobs, so the search starts after the first. The comment is
  // still short on the wide stock, since the cut changed the catalogue.
  const std::size_t before = printer->bytes().size();
  Print(1);
  EXPECT_NE(
      printer->bytes().find(
          "* Second comment: longer than forty-two char" + std::string(12, ' ') + "  *", before),
      std::string::npos);
}

TEST_F(PrintLabelsTest, TheSquareStockCutsTheFirstCommentBeforeItHeadsTheLabel) {
  settings = LabelSettings(3, 1);
  const std::string longComment = "A first comment that runs on past forty-two columns";
  catalogue.disk.diskComments[0] = longComment;
  Print(2);
  const std::string& bytes = printer->bytes();
  // If the cut came after the first header was made, copy 1 alone would be headed by the long
  // comment and the halves would differ.
  EXPECT_EQ(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2))
      << "the two copies differ";
  EXPECT_EQ(bytes.find(longComment), std::string::npos);
  EXPECT_NE(bytes.find("  \x1bT" + longComment.substr(0, 42) + "\x1bS1\r\n"), std::string::npos);
}

TEST_F(PrintLabelsTest, APrinterFailingDuringTheJobEndsItWithItsFailure) {
  printer->failure = DosError::DeviceFault;
  try {
    Print(2);
    FAIL() << "the failed write went unnoticed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 25);
  }
  // The failure passes through PrintLabels to its caller, and the line for copy 1 stays because
  // copy 2 is not announced.
  EXPECT_EQ(Trimmed(machine.RowText(12)), "- Printing 1 of 2 -");
}

TEST_F(PrintLabelsTest, ACopyCountBelowOnePrintsNothing) {
  Print(0);
  Print(-3);
  EXPECT_EQ(printer->bytes(), "");
}

}  // namespace
}  // namespace quillmark
