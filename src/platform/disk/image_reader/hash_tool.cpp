/*
 * Gets an image's digests by running a helper program and reading back what it wrote. The child's
 * output and errors go to two memory files, which are read only after it has ended, so no pipe can
 * fill up and stall it. The writer and the parser of the digest lines sit side by side here and
 * must change together.
 */
#include "platform/disk/image_reader/hash_tool.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "platform/disk/image_reader/decoding_process.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-hash";
// How the child ends when the tool cannot be started, as a shell ends for a missing command.
constexpr int kNotRun = 127;
// The most of the tool's output read: two lines of digests, or a one-line reason.
constexpr std::size_t kOutputBytes = 1024;

std::string Line(const char* kind, const Digests& digests) {
  return std::string(kind) + " " + digests.md5 + " " + digests.sha1 + " " + digests.sha256 + "\n";
}

// Reads from offset 0 whatever the offset is, since the child's writes moved the one it shares
// with this process. A failed read looks the same as an empty file.
std::string Head(const HostFd& file) {
  char bytes[kOutputBytes];
  const ssize_t got = ::pread(file.get(), bytes, sizeof bytes, 0);
  return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
}

// Why the tool failed, as it said ("quillmark-hash: why"); a general reason otherwise.
std::string ToolReason(const HostFd& errors) {
  const std::string said = Head(errors);
  const std::string prefix = std::string(kToolName) + ": ";
  const std::size_t end = said.find('\n');
  // A line without its newline may be cut short, so it is not quoted as the reason.
  if (!said.starts_with(prefix) || end == std::string::npos) return "the image could not be hashed";
  return said.substr(prefix.size(), end - prefix.size());
}

// Capital digits are refused, so digests that pass can be compared as plain text.
bool IsHex(const std::string& text, std::size_t length) {
  return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string HashToolOutput(const ImageDigests& digests) {
  std::string output = Line("file", digests.file);
  if (digests.decoded) output += Line("decoded", *digests.decoded);
  return output;
}

std::optional<ImageDigests> ParseHashToolOutput(std::string_view output) {
  std::istringstream lines{std::string(output)};
  std::string line;
  ImageDigests digests;
  bool file = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, rest;
    Digests read;
    // The extraction of a fifth word has to fail, so a line with anything after its three digests
    // is refused.
    if (!(words >> kind >> read.md5 >> read.sha1 >> read.sha256) || (words >> rest) ||
        !IsHex(read.md5, 32) || !IsHex(read.sha1, 40) || !IsHex(read.sha256, 64)) {
      return std::nullopt;
    }
    // Order matters: "file" comes once and first, and "decoded" at most once after it.
    if (kind == "file" && !file) {
      digests.file = read;
      file = true;
    } else if (kind == "decoded" && file && !digests.decoded) {
      digests.decoded = read;
    } else {
      return std::nullopt;
    }
  }
  // getline also accepts a last line without a newline, so this check catches output that was cut
  // off. Full output is 144 + 147 = 291 bytes, well inside kOutputBytes.
  if (!file || !output.ends_with('\n')) return std::nullopt;
  return digests;
}

std::string InstalledHashTool() {
  return HelperProgram(kToolName);
}

ImageDigests HashOnTool(const std::string& tool, const std::string& imagePath) {
  const HostFd output = MemoryFile();
  const HostFd errors = MemoryFile();
  // Built before the fork, so the child has nothing to allocate before it execs.
  char* const argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(imagePath.c_str()),
                        nullptr};
  const int status = RunApart([&] {
    // The copies made by dup2 stay open across exec, while the memory files' own descriptors
    // close.
    if (::dup2(output.get(), 1) < 0 || ::dup2(errors.get(), 2) < 0) return kNotRun;
    ::execv(argv[0], argv);
    return kNotRun;
  });
  // A tool that could not be started (127) or was killed by the alarm ends up here too, usually
  // with the general reason.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Failure(DosError::DiskMediaError, imagePath, ToolReason(errors));
  }
  std::optional<ImageDigests> digests = ParseHashToolOutput(Head(output));
  if (!digests)
    throw Failure(DosError::DiskMediaError, imagePath, "the hash tool's output is no digests");
  return *digests;
}

std::optional<ImageDigests> HashDriveImage(const std::string& target) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file is hashed.
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  try {
    return HashOnTool(InstalledHashTool(), target);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

}  // namespace quillmark
