#include "batch/in_order.h"

#include <sched.h>

namespace quillmark {

// The processors the process is allowed (taskset, a container's cpuset), not all the machine's.
unsigned ProcessorCount() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

unsigned JobsValue(const std::string& value) {
  return static_cast<unsigned>(NumberValue("--jobs", value, 1024));
}

}  // namespace quillmark
