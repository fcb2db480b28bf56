/*
 * Runs a step that fails a chosen number of times through the handler, with scripted keys and a
 * scripted screen. The run count, tones, screen rows and exceptions then show whether the failure
 * was passed on, skipped, retried, abandoned or made fatal. Every test but the first arms the
 * handler before running the step.
 */
#include "app/failure_handler.h"

#include <gtest/gtest.h>

#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// Declaration order matters: the console is built on the machine, and the handler on the console
// and drive.
struct FailureHandlerTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  std::string drive = "B";
  FailureHandler handler{console, drive};
  int runs = 0;

  // A step that fails with `error` the first `failures` times it runs.
  std::function<void()> FailingStep(DosError error, int failures) {
    // The count lives in the fixture, so it carries over between retries: with `failures` 2, runs
    // 1 and 2 throw and run 3 returns.
    return [this, error, failures] {
      if (++runs <= failures) throw Failure(error);
    };
  }
};

TEST_F(FailureHandlerTest, Unarmed_FailurePassesThrough) {
  EXPECT_THROW(handler.Run(FailingStep(DosError::FileNotFound, 1)), Failure);
}

TEST_F(FailureHandlerTest, FileNotFound_SkipsTheStep) {
  handler.Arm();
  // With five failures allowed, a retry would throw again and push the count past 1.
  handler.Run(FailingStep(DosError::FileNotFound, 5));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(FailureHandlerTest, DiskNotReady_ContinueRunsTheStepAgain) {
  handler.Arm();
  machine.Keys("cC");
  handler.Run(FailingStep(DosError::DiskNotReady, 2));
  EXPECT_EQ(runs, 3);
  // Two failures bring two prompts, three tones for each.
  EXPECT_EQ(machine.tones().size(), 6u);  // the error tone before each prompt
  EXPECT_NE(machine.RowText(13).find("Disk not found in drive B! -- [C]ontinue [A]bort [C]"),
            std::string::npos);
}

TEST_F(FailureHandlerTest, DiskNotReady_AnyOtherKeyAbandons) {
  handler.Arm();
  machine.Keys("a");
  EXPECT_THROW(handler.Run(FailingStep(DosError::DiskNotReady, 1)), CommandAbandoned);
  EXPECT_EQ(runs, 1);
}

TEST_F(FailureHandlerTest, DiskNotReady_AFailureWhileThePromptIsUpIsFatal) {
  handler.Arm();
  machine.Then([] {
    throw Failure(DosError::DeviceIoError);
  });  // the keyboard's device fails under the prompt
  try {
    handler.Run(FailingStep(DosError::DiskNotReady, 1));
    FAIL() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_EQ(runs, 1);
  // The number is that of the failure under the prompt, not of the one that raised it.
  EXPECT_EQ(machine.RowText(1).substr(0, 28), "Error  57 found in line # 0 ");
}

TEST_F(FailureHandlerTest, OtherFailure_FatalReportEndsWithStatusOne) {
  handler.Arm();
  console.SetColour(15, 2);
  try {
    handler.Run(FailingStep(DosError::DiskMediaError, 1));
    FAIL() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_EQ(machine.RowText(1).substr(0, 28), "Error  72 found in line # 0 ");
  EXPECT_EQ(machine.RowText(2).substr(0, 62),
            "Please make a note of this error and inform author of problem.");
  // Background 2 in the high four bits and foreground 15 in the low four make 0x2F.
  EXPECT_EQ(machine.Video().At(5, 5).attr, 0x2F);  // cleared in the current colours
}

}  // namespace
}  // namespace quillmark
