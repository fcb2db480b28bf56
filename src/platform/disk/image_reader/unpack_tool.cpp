#include "platform/disk/image_reader/unpack_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/decoder_pool.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/disk/image_reader/image_kind.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-unpack";
// The most of the tool's message read: it says why in one line.
constexpr std::size_t kMessageBytes = 1024;

// Why the tool found no disk, as it said on its standard error ("quillmark-unpack: why"):
// empty when it said nothing of the kind, as a tool that crashed or was never run.
std::string ToolReason(const HostFd& errors) {
  char said[kMessageBytes];
  const ssize_t got = ::pread(errors.get(), said, sizeof said, 0);
  if (got <= 0) return {};
  std::string_view message(said, static_cast<std::size_t>(got));
  const std::string prefix = std::string(kToolName) + ": ";
  if (!message.starts_with(prefix)) return {};
  message.remove_prefix(prefix.size());
  const std::size_t end = message.find('\n');
  if (end == std::string_view::npos) return {};
  return std::string(message.substr(0, end));
}

[[noreturn]] void TooLarge(std::size_t limit) {
  throw Failure(DosError::DiskMediaError, {},
                limit == kLargestContainerBytes ? "a copier's container larger than any floppy's"
                                                : LargerThanAnyArchive());
}

// What the tool reads: the image file itself where `file` is one, read-only as the program
// opened it, else a sealed copy in memory; never more than `limit` bytes.
HostFd ToolInput(SectorSource& file, std::size_t limit) {
  struct stat st {};
  if (file.HostFile() >= 0 && ::fstat(file.HostFile(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > limit) TooLarge(limit);
    HostFd same(::fcntl(file.HostFile(), F_DUPFD_CLOEXEC, 0));
    if (!same) throw Failure(DosError::DeviceIoError);
    return same;
  }
  try {
    return SealedCopy(file, limit);
  } catch (const Failure& failure) {
    if (failure.error() != DosError::DiskMediaError) throw;
    TooLarge(limit);
  }
}

// The disk `run` decodes from `file` into a file in memory: the part a run of the tool once
// and a request to a decoder share.
template <typename Run>
std::unique_ptr<SectorSource> Unpack(SectorSource& file, Run run) {
  const bool container = SniffFile(file).kind == ImageKind::Container;
  const HostFd input = ToolInput(file, container ? kLargestContainerBytes : kLargestArchiveBytes);
  const HostFd output = MemoryFile();
  const HostFd errors = MemoryFile();
  const int status = run(input, output, errors);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Failure(DosError::DiskMediaError, {}, ToolReason(errors));
  }
  Seal(output);
  return ReceivedSectors(output);
}

}  // namespace

std::string LargerThanAnyArchive() {
  return "a file larger than " + std::to_string(kLargestArchiveBytes) +
         " bytes, more than an archive of the largest disk read can be";
}

std::string InstalledUnpackTool() {
  return HelperProgram(kToolName);
}

std::unique_ptr<SectorSource> UnpackOnTool(const std::string& tool, SectorSource& file) {
  return Unpack(file, [&](const HostFd& input, const HostFd& output, const HostFd& errors) {
    return RunProgramApart(tool, input.get(), output.get(), errors.get());
  });
}

std::unique_ptr<SectorSource> UnpackOnInstalledTool(SectorSource& file) {
  return Unpack(file, [](const HostFd& input, const HostFd& output, const HostFd& errors) {
    return Decoders().Decode(InstalledUnpackTool(), input, output, errors);
  });
}

}  // namespace quillmark
