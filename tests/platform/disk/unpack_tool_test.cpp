#include "platform/disk/images/unpack_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_tree.h"
#include "platform/disk/images/decoded_disk.h"

namespace quillmark {
namespace {

using testing::HostFileBytes;
using testing::SourceBytes;

// A stand-in for quillmark-unpack in `dir`: a script that keeps its standard input and notes
// its arguments and where its errors go, then does `then`.
std::string StandIn(const std::string& dir, const std::string& then) {
  const std::string path = dir + "/unpack";
  std::ofstream(path) << "#!/bin/sh\n"
                      << "cat > '" << dir << "/input'\n"
                      << "echo \"$# $(readlink /proc/$$/fd/2)\" > '" << dir << "/noted'\n"
                      << "echo scribble >&2\n"
                      << then << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(UnpackOnTool, HandsTheToolTheFileAndTakesTheDiskItWrites) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_handover");
  std::ofstream(dir + "/handed", std::ios::binary)
      << HandedOver({128, std::string(128, 'a') + std::string(128, 'b'), {false, true}});
  const std::string file = "IMD 1.18\x1A" + std::string(5000, '\x7F');
  const auto sectors = UnpackOnTool(StandIn(dir, "cat '" + dir + "/handed'"), *MemorySectors(file));
  EXPECT_EQ(HostFileBytes(dir + "/input"), file);
  EXPECT_EQ(HostFileBytes(dir + "/noted"), "0 /dev/null\n");
  EXPECT_EQ(SourceBytes(*sectors, 0, 128), std::string(128, 'a'));
  EXPECT_EQ(testing::FailureNumber([&] { SourceBytes(*sectors, 128, 1); }), 57);
}

TEST(UnpackOnTool, AToolThatFindsNoDiskFailsOrCannotBeRunReadsAsNoDisk) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_failures");
  struct Case {
    const char* name;
    std::string then;  // what the stand-in does, or empty for no tool at all
  };
  const Case kCases[] = {
      {"the tool finds no disk", "exit 72"},
      {"the tool crashes", "kill -SEGV $$"},
      {"the tool writes what is no disk", "echo no disk; exit 0"},
      {"the tool writes more than a floppy", "head -c 6000000 /dev/zero; exit 0"},
      {"the tool is not installed", ""},
  };
  const std::string file = "PK\x03\x04" + std::string(100, '\0');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string tool = c.then.empty() ? dir + "/no-such-tool" : StandIn(dir, c.then);
    EXPECT_EQ(testing::FailureNumber([&] { UnpackOnTool(tool, *MemorySectors(file)); }), 72);
  }
}

TEST(UnpackOnTool, AFileLargerThanAnyContainerIsNeverHandedOver) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_large");
  const std::string file = "IMD " + std::string(3400 * 1024, '\0');
  EXPECT_EQ(
      testing::FailureNumber([&] { UnpackOnTool(StandIn(dir, "exit 0"), *MemorySectors(file)); }),
      72);
  EXPECT_FALSE(std::filesystem::exists(dir + "/input"));
}

TEST(InstalledUnpackTool, IsTheOneInTheHelperFolderOfTheRunningProgram) {
  EXPECT_EQ(InstalledUnpackTool(), std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                       "../libexec/quillmark/quillmark-unpack");
}

}  // namespace
}  // namespace quillmark
