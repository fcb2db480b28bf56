#include "disk_library/read_source.h"

#include <chrono>

#include "platform/machine/failure.h"

namespace quillmark {

ReadSource ReadSourceOf(const Drives& drives, char letter, const std::string& program) {
  ReadSource source{LibraryTimestamp(std::chrono::system_clock::now()), letter,
                    drives.Target(letter), std::nullopt, program};
  try {
    source.serial = drives.Open(letter).volume->Serial();
  } catch (const Failure&) {
    // The disk was read a moment ago; gone now, it is recorded without its number.
  }
  return source;
}

}  // namespace quillmark
