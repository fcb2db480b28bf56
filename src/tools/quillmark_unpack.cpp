// quillmark-unpack: decodes the disk inside a copier's container file (ImageDisk, Teledisk,
// CopyQM and the others libdsk reads) or a zip or gzip archive, read on standard input, and
// writes it on standard output as the program takes it (see platform/disk/image_reader/
// unpack_tool.h), an archive's image as it unpacks: the program and the other tools run it
// for such a file, so that only this small process ever loads libdsk and libarchive. Exits 0
// when the disk is written, else with the DOS error number that stopped it (72 for a file
// that holds no disk), saying why on standard error in one line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "platform/disk/fat/sector_source.h"
#include "platform/disk/image_reader/decoder_requests.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/disk/image_reader/unpack_tool.h"
#include "platform/image_decoder/unpacked_image.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-unpack";
constexpr ToolOption kOptions[] = {
    {"serve", 0, "", "decode file after file, as the descriptors on standard input ask"},
};
constexpr ToolDescription kDescription{
    kTool,
    "usage: quillmark-unpack <FILE >DISK\n"
    "       quillmark-unpack --serve\n",
    "Decodes the disk inside a copier's container file (ImageDisk, Teledisk, CopyQM, ...)\n"
    "or a zip or gzip archive on standard input, for Quillmark; see quillmark-unpack(1).\n",
    kOptions};

[[noreturn]] void TooLarge() {
  throw Failure(DosError::DiskMediaError, {}, LargerThanAnyArchive());
}

// Standard input's bytes: a file (the image file the program opened) read where the decoder
// asks, anything else read whole, up to the largest archive there is.
std::unique_ptr<SectorSource> Input() {
  struct stat st {};
  if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > kLargestArchiveBytes) TooLarge();
    HostFd input(::fcntl(0, F_DUPFD_CLOEXEC, 0));
    if (!input) throw Failure(DosError::DeviceIoError);
    return DescriptorSectors(std::move(input));
  }
  std::string bytes;
  char chunk[65536];
  while (true) {
    const ssize_t got = RetryInterrupted([&] { return ::read(0, chunk, sizeof chunk); });
    if (got < 0) throw Failure(DosError::DeviceIoError);
    if (got == 0) return HeldSectors(std::move(bytes));
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kLargestArchiveBytes) TooLarge();
  }
}

// Why `failure` stopped the tool, in one line.
std::string Reason(const Failure& failure) {
  if (!failure.reason().empty()) return failure.reason();
  if (failure.error() == DosError::DiskMediaError) {
    return "standard input holds no disk that can be read";
  }
  return failure.what();
}

int Run() {
  return RunHelperStep(
      kTool,
      [] {
        UnpackImage(*Input(), 1);
        return 0;
      },
      Reason);
}

// Each request is decoded in a child of its own, as a run of the tool once would decode it: the
// same standard input, output and error, the same ten seconds, its crash or its leaks its
// own. The child is a copy of this process, libraries loaded and linked already.
int Serve() {
  while (std::optional<DecoderRequest> request = ReceiveDecoderRequest(0)) {
    const int status = RunApart([&] {
      for (int fd = 0; fd < 3; ++fd) {
        if (::dup2((*request)[static_cast<std::size_t>(fd)].get(), fd) < 0) {
          return ErrorNumber(DosError::DeviceIoError);
        }
      }
      const int ended = Run();
      std::fflush(nullptr);
      return ended;
    });
    request.reset();
    if (!SendDecoderAnswer(0, status)) break;
  }
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  using namespace quillmark;
  return RunTool(argc, argv, kDescription, [](const CommandLine& line) {
    if (!line.operands.empty()) throw UsageError{"reads standard input, and takes no FILE"};
    if (!line.options.empty()) return Serve();
    return Run();
  });
}
