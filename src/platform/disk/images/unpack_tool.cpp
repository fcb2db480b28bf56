#include "platform/disk/images/unpack_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/disk/images/decoded_disk.h"
#include "platform/disk/images/decoding_process.h"
#include "platform/disk/images/floppy_size.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-unpack";
// How the child ends when the tool cannot be started, as a shell ends for a missing command.
constexpr int kNotRun = 127;

// Runs `tool` from `input` into `output`, its errors into /dev/null, and returns how it ended.
int RunTool(const std::string& tool, const HostFd& input, const HostFd& output) {
  char* const argv[] = {const_cast<char*>(tool.c_str()), nullptr};
  return RunApart([&] {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::dup2(input.get(), 0) < 0 || ::dup2(output.get(), 1) < 0 || ::dup2(null, 2) < 0) {
      return kNotRun;
    }
    ::execv(argv[0], argv);
    return kNotRun;
  });
}

}  // namespace

std::string InstalledUnpackTool() {
  return HelperProgram(kToolName);
}

std::unique_ptr<SectorSource> UnpackOnTool(const std::string& tool, SectorSource& file) {
  // Neither a container nor an archive around a floppy is larger than the largest container.
  const HostFd input = SealedMemoryFile(WholeFile(file, kLargestContainerBytes));
  const HostFd output = MemoryFile();
  const int status = RunTool(tool, input, output);
  // A floppy's bytes and a byte for each of its sectors: far less than twice the floppy.
  struct stat written {};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ::fstat(output.get(), &written) != 0 ||
      written.st_size > off_t{2 * kLargestFloppyBytes} || ::lseek(output.get(), 0, SEEK_SET) != 0) {
    throw Failure(DosError::DiskMediaError);
  }
  return DecodedSectors(Received(ReadAll(output.get(), {})));
}

}  // namespace quillmark
