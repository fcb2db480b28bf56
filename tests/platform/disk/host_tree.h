#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/disk/fat/sector_source.h"
#include "platform/machine/failure.h"
#include "support/golden.h"

namespace quillmark::testing {

// A fresh scratch directory of the running test's own, so that tests may run side by side.
inline std::string TestDirectory() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ScratchDirectory(std::string(test->test_suite_name()) + "." + test->name());
}

// Runs a shell script inside `directory`, for disks made with the real tools (mkdir, touch -d,
// chmod, setfattr); a failing command fails the test.
inline void RunIn(const std::string& directory, const std::string& script) {
  const std::string command = "cd '" + directory + "' && set -e && " + script;
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
}

// Shell commands that damage directory `slot` (its 11-character directory slot, "DOCS       ")
// on the FAT12 or FAT16 image `image`, as a worn or badly written disk is damaged:
// its first cluster pointed beyond the end of the disk,
inline std::string PointDirectoryBeyondTheDisk(const std::string& image, const std::string& slot) {
  return "at=$(grep -obUa '" + slot + "' " + image +
         " | head -1 | cut -d: -f1) && "
         "printf '\\360\\377' | dd of=" +
         image + " bs=1 seek=$((at + 26)) conv=notrunc 2>/dev/null";
}
// or, on FAT16, its cluster chain looping back to its own first cluster.
inline std::string LoopDirectoryChain(const std::string& image, const std::string& slot) {
  const auto word = [&](const std::string& at) {
    return "$(od -An -tu2 -j " + at + " -N2 " + image + " | tr -d ' ')";
  };
  return "at=$(grep -obUa '" + slot + "' " + image +
         " | head -1 | cut -d: -f1) && "
         "first=" +
         word("$((at + 26))") + " && fat=$((" + word("14") + " * " + word("11") +
         ")) && printf \"$(printf '\\%03o\\%03o' $((first & 255)) $((first >> 8)))\" | "
         "dd of=" +
         image + " bs=1 seek=$((fat + 2 * first)) conv=notrunc 2>/dev/null";
}

// Shell commands that make disk.img with a directory DOCS damaged (the host file f is copied
// into it first): its first cluster beyond the disk, on a 1.44 MB floppy;
inline std::string DocsBeyondTheDisk() {
  return "mkfs.fat -C disk.img 1440 >/dev/null && mmd -i disk.img ::DOCS && "
         "mcopy -i disk.img f ::DOCS/A.TXT && " +
         PointDirectoryBeyondTheDisk("disk.img", "DOCS       ");
}
// or, on FAT16 with one sector a cluster, its chain looping back after its first cluster of 16
// slots, which ".", ".." and 14 of its 20 files take.
inline std::string DocsLoopingBack() {
  return "mkfs.fat -C -F 16 -s 1 disk.img 16384 >/dev/null && mmd -i disk.img ::DOCS && "
         "mkdir -p d && for i in $(seq 1 20); do : > d/F$i.TXT; done && "
         "mcopy -i disk.img d/* ::DOCS/ && " +
         LoopDirectoryChain("disk.img", "DOCS       ");
}

// The bytes of a host file, empty when there is none.
inline std::string HostFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What `sectors` holds from byte `offset` on, up to `count` bytes; reads throw as ReadAt does.
inline std::string SourceBytes(SectorSource& sectors, std::uint64_t offset, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  bytes.resize(sectors.ReadAt(offset, bytes));
  return std::string(bytes.begin(), bytes.end());
}

// The Failure number a step throws, 0 when it does not fail.
inline int FailureNumber(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& f) {
    return f.number();
  }
  return 0;
}

// The Failure number and reason a step throws, 0 and none when it does not fail.
inline std::pair<int, std::string> Refusal(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& f) {
    return {f.number(), f.reason()};
  }
  return {0, {}};
}

}  // namespace quillmark::testing
