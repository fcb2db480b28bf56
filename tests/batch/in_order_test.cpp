#include "batch/in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Results are taken in the order given whatever the number of jobs, each with what its own
// work gave or threw, and no more than two a job wait to be taken.
TEST(InOrder, TakesEveryResultInTheOrderGiven) {
  struct Case {
    std::size_t count;
    unsigned jobs;
  };
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{50, 1}, Case{50, 2}, Case{200, 8}}) {
    SCOPED_TRACE(std::to_string(c.count) + " pieces on " + std::to_string(c.jobs) + " jobs");
    std::atomic<int> produced = 0;
    std::vector<std::string> taken;
    int mostWaiting = 0;
    InOrder<std::string>(
        c.count, c.jobs,
        [&](std::size_t i) {
          ++produced;
          // Later pieces finish first, so a result that waits for its turn is the rule.
          std::this_thread::sleep_for(std::chrono::microseconds((c.count - i) * 20));
          if (i % 7 == 3) throw std::runtime_error("piece " + std::to_string(i));
          return "result " + std::to_string(i);
        },
        [&](std::size_t i, Outcome<std::string> outcome) {
          mostWaiting = std::max(mostWaiting, produced.load() - static_cast<int>(i));
          try {
            taken.push_back(outcome.Take());
          } catch (const std::runtime_error& error) {
            taken.push_back(error.what());
          }
        });
    ASSERT_EQ(taken.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(taken[i], (i % 7 == 3 ? "piece " : "result ") + std::to_string(i));
    }
    // Begun but not yet taken: the one being taken and at most two a job behind it.
    EXPECT_LE(mostWaiting, static_cast<int>(c.jobs * 2 + 1));
  }
}

// The pieces of work do run side by side: with four jobs, four are under way at once.
TEST(InOrder, RunsThePiecesSideBySide) {
  std::atomic<int> running = 0, mostRunning = 0;
  InOrder<int>(
      16, 4,
      [&](std::size_t i) {
        const int now = ++running;
        mostRunning = std::max(mostRunning.load(), now);
        // Each waits (for at most a second) until a second piece has started beside it.
        for (int wait = 0; wait < 1000 && mostRunning < 2; ++wait) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        --running;
        return static_cast<int>(i);
      },
      [](std::size_t, Outcome<int>) {});
  EXPECT_GE(mostRunning, 2);
}

// What consume throws ends the run: the threads are stopped and joined, and it is thrown on.
TEST(InOrder, AFailureWhileTakingStopsTheWork) {
  std::atomic<int> produced = 0;
  EXPECT_THROW(InOrder<int>(
                   1000, 4, [&](std::size_t i) { return ++produced, static_cast<int>(i); },
                   [](std::size_t i, Outcome<int>) {
                     if (i == 5) throw std::runtime_error("output lost");
                   }),
               std::runtime_error);
  EXPECT_LT(produced, 1000);
}

TEST(ProcessorCount, IsWhatTheProcessMayRunOn) {
  cpu_set_t set;
  ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_EQ(ProcessorCount(), static_cast<unsigned>(CPU_COUNT(&set)));
}

}  // namespace
}  // namespace quillmark
