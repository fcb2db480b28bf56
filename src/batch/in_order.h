#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/command_line.h"

namespace quillmark {

// What one piece of work gave: its result, or what it threw, handed on to be thrown again
// where the results are taken, in the order given.
template <typename Result>
class Outcome {
 public:
  template <typename Produce>
  static Outcome Of(Produce& produce, std::size_t index) {
    Outcome outcome;
    try {
      outcome.value_.emplace(produce(index));
    } catch (...) {
      outcome.failure_ = std::current_exception();
    }
    return outcome;
  }

  // The result; throws what the work threw.
  Result Take() {
    if (failure_) std::rethrow_exception(failure_);
    return std::move(*value_);
  }

 private:
  std::optional<Result> value_;
  std::exception_ptr failure_;
};

// Calls produce(i) for each i below `count` on up to `jobs` threads, and consume(i, outcome)
// on the calling thread in the order of i, as soon as each is ready, so that what consume
// writes is what one thread doing all the work in turn would write. At most two results a
// thread wait to be taken, so that memory stays bounded however many there are. produce must
// be safe to run on several threads at once; consume runs on one. With one job, or one piece
// of work, no thread is started. An exception from consume stops the work and is thrown on.
template <typename Result, typename Produce, typename Consume>
void InOrder(std::size_t count, unsigned jobs, Produce produce, Consume consume) {
  if (jobs <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) consume(i, Outcome<Result>::Of(produce, i));
    return;
  }
  std::mutex mutex;
  std::condition_variable ready, room;
  std::vector<std::optional<Outcome<Result>>> done(count);
  std::size_t next = 0, taken = 0;
  bool stop = false;
  const std::size_t window = std::size_t{jobs} * 2;
  const auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      room.wait(lock, [&] { return stop || next >= count || next < taken + window; });
      if (stop || next >= count) return;
      const std::size_t index = next++;
      lock.unlock();
      Outcome<Result> outcome = Outcome<Result>::Of(produce, index);
      lock.lock();
      done[index].emplace(std::move(outcome));
      ready.notify_all();
    }
  };
  std::vector<std::thread> threads;
  // Joined however the taking ends.
  struct Joiner {
    std::vector<std::thread>& threads;
    std::mutex& mutex;
    std::condition_variable& room;
    bool& stop;
    ~Joiner() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      room.notify_all();
      for (std::thread& thread : threads) thread.join();
    }
  } joiner{threads, mutex, room, stop};
  for (unsigned j = 0; j < std::min<std::size_t>(jobs, count); ++j) threads.emplace_back(work);
  for (std::size_t i = 0; i < count; ++i) {
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return done[i].has_value(); });
    Outcome<Result> outcome = std::move(*done[i]);
    done[i].reset();
    taken = i + 1;
    lock.unlock();
    room.notify_all();
    consume(i, std::move(outcome));
  }
}

// The number of processors this process may run on: the default number of jobs.
unsigned ProcessorCount();

// The tools that read many disks read them on several threads; the output is the same.
inline constexpr ToolOption kJobsOption{"jobs", 'j', "N",
                                        "read N disks at once (default: one a processor)"};
// The value of --jobs, 1 to 1024; throws UsageError for any other.
unsigned JobsValue(const std::string& value);

}  // namespace quillmark
