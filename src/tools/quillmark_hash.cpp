// quillmark-hash IMAGE: the MD5, SHA-1 and SHA-256 of an image file, as it is and, for a
// copier's container or an archive, of the sector image it decodes to, written on standard
// output as the program takes them (see platform/disk/image_reader/hash_tool.h): Quillmark runs it
// when it reads a drive that is an image file, so that only this small process ever loads a
// hashing library. Exits 0 when the digests are written, else with the DOS error number that
// stopped it, saying why on standard error in one line.
#include <cstdio>
#include <string>

#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "platform/disk/image_reader/hash_tool.h"
#include "platform/fixity/file_digests.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-hash";
constexpr ToolDescription kDescription{
    kTool,
    "usage: quillmark-hash IMAGE\n",
    "Writes the MD5, SHA-1 and SHA-256 of an image file, and of the disk a copier's\n"
    "container or an archive decodes to, for Quillmark; see quillmark-hash(1).\n",
    {}};

int Run(const std::string& image) {
  return RunHelperStep(
      kTool,
      [&] {
        const std::string digests = HashToolOutput(HashImageFile(image));
        std::fwrite(digests.data(), 1, digests.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : ErrorNumber(DosError::DeviceIoError);
      },
      [](const Failure& failure) {
        return failure.reason().empty() ? std::string(failure.what()) : failure.reason();
      });
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  using namespace quillmark;
  return RunTool(argc, argv, kDescription, [](const CommandLine& line) {
    if (line.operands.size() != 1) throw UsageError{"takes one IMAGE"};
    return Run(line.operands.front());
  });
}
