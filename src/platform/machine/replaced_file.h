#pragma once
#include <string>
#include <string_view>

#include "platform/machine/host_fd.h"

namespace quillmark {

// A host file being written whole. The bytes go to a new file beside the target, which
// Commit puts in place in one step (keeping the old file's permissions), so that a write
// that fails or is cut short, or a file never committed, leaves the old file exactly as it
// was and never half a file. A target that is not a plain file (a device, a pipe) is written
// in place.
class ReplacedFile {
 public:
  // Opens the file that will become `path` (a symbolic link is followed, so that the link
  // stays). Throws the Failure of the host's error: 75 for a directory, 76 for a missing
  // folder, 70 where writing is refused.
  explicit ReplacedFile(const std::string& path);
  ReplacedFile(ReplacedFile&& other) noexcept;
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ~ReplacedFile() { Discard(); }

  // Where the bytes go; -1 once committed or discarded.
  int fd() const { return fd_.get(); }
  // Writes all of `bytes`. Throws the Failure of the host's error (61 for a full disk), after
  // which the new file is gone.
  void Write(std::string_view bytes);
  // Puts the new file in place. Throws as the constructor does; after a failure the old file
  // stays and the new bytes are gone.
  void Commit();
  // Drops the new file: the old one stays.
  void Discard();

 private:
  HostFd fd_;
  std::string target_;
  std::string temporary_;  // empty when the target is written in place
};

}  // namespace quillmark
