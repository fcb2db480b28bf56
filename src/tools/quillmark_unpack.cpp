// quillmark-unpack: decodes the disk inside a copier's container file (ImageDisk, Teledisk,
// CopyQM and the others libdsk reads) or a zip or gzip archive, read on standard input, and
// writes it on standard output as the program takes it (see platform/disk/images/
// unpack_tool.h): the program and the other tools run it for such a file, so that only this
// small process ever loads libdsk and libarchive. Exits 0 when the disk is written, else
// with the DOS error number that stopped it (72 for a file that holds no disk), saying why on
// standard error.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/disk/images/decoded_disk.h"
#include "platform/disk/images/disk_sizes.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/standard_options.h"
#include "platform/unpack/unpacked_image.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-unpack";

// Standard input, a file or a pipe, up to one byte past the largest container there is.
std::string Input() {
  std::string bytes;
  char chunk[65536];
  while (bytes.size() <= kLargestContainerBytes) {
    const ssize_t got = ::read(0, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Failure(DosError::DeviceIoError);
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  throw Failure(DosError::DiskMediaError);  // larger than any container of a floppy
}

int Run() {
  try {
    const std::string file = Input();
    const std::string disk = HandedOver(UnpackImage(*MemorySectors(file)));
    if (WriteAll(1, disk) != 0) throw Failure(DosError::DeviceIoError);
    return 0;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", kTool,
                 failure.error() == DosError::DiskMediaError
                     ? "standard input holds no disk that can be read"
                     : failure.what());
    return failure.number();
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s: %s\n", kTool, fault.what());
    return ErrorNumber(DosError::DiskMediaError);
  }
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  if (quillmark::AnswerStandardOption(
          argc, argv, quillmark::kTool,
          "usage: quillmark-unpack <FILE >DISK\n"
          "       quillmark-unpack --help | --version\n"
          "\n"
          "Decodes the disk inside a copier's container file (ImageDisk, Teledisk, CopyQM, ...)\n"
          "or a zip or gzip archive on standard input, for Quillmark; see "
          "quillmark-unpack(1).\n")) {
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "usage: quillmark-unpack <FILE >DISK\n");
    return 2;
  }
  return quillmark::Run();
}
