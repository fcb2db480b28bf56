#include "platform/disk/images/unpack_tool.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/disk/images/decoded_disk.h"
#include "platform/disk/images/floppy_size.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-unpack";
// The tool's longest run: a floppy's container decodes in a fraction of a second.
constexpr unsigned kDecodeSeconds = 10;
// How the child ends when the tool cannot be started, as a shell ends for a missing command.
constexpr int kNotRun = 127;

HostFd MemoryFile(unsigned flags) {
  HostFd file(::memfd_create(kToolName, MFD_CLOEXEC | flags));
  if (!file) throw Failure(DosError::DeviceIoError);
  return file;
}

// Every byte of `file` in a file in memory that can be neither written nor resized, read from
// its start: the tool's standard input. Neither a container nor an archive around a floppy is
// larger than the largest container.
HostFd SealedCopy(SectorSource& file) {
  HostFd copy = MemoryFile(MFD_ALLOW_SEALING);
  std::vector<std::uint8_t> chunk(64 * 1024);
  std::uint64_t copied = 0;
  while (std::size_t got = file.ReadAt(copied, chunk)) {
    copied += got;
    if (copied > kLargestContainerBytes) throw Failure(DosError::DiskMediaError);
    const std::string_view bytes(reinterpret_cast<const char*>(chunk.data()), got);
    if (WriteAll(copy.get(), bytes) != 0) throw Failure(DosError::DeviceIoError);
  }
  if (::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) !=
          0 ||
      ::lseek(copy.get(), 0, SEEK_SET) != 0) {
    throw Failure(DosError::DeviceIoError);
  }
  return copy;
}

// Runs `tool` from `input` into `output` and returns how it ended. The tool dies of its signals
// as a plain process does (the program's own handlers would put the terminal, which the
// program still holds, back as if it had ended), and of the alarm if it stalls. Between fork
// and exec the child calls only what is safe there.
int RunTool(const std::string& tool, const HostFd& input, const HostFd& output) {
  char* const argv[] = {const_cast<char*>(tool.c_str()), nullptr};
  const pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::DeviceIoError);
  if (child == 0) {
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::dup2(input.get(), 0) < 0 || ::dup2(output.get(), 1) < 0 || ::dup2(null, 2) < 0) {
      ::_exit(kNotRun);
    }
    ::alarm(kDecodeSeconds);
    ::execv(argv[0], argv);
    ::_exit(kNotRun);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(DosError::DeviceIoError);
  }
  return status;
}

}  // namespace

std::string UnpackToolBeside() {
  return ProgramDirectory() + kToolName;
}

std::unique_ptr<SectorSource> UnpackOnTool(const std::string& tool, SectorSource& file) {
  const HostFd input = SealedCopy(file);
  const HostFd output = MemoryFile(0);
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
