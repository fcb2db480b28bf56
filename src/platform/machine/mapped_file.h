#pragma once
#include <cstddef>
#include <string_view>

namespace quillmark {

// The bytes of an open regular file, mapped read-only rather than copied: a disk unpacked into
// a file in memory is read where it lies, never held a second time.
class MappedFile {
 public:
  // Maps all `size` bytes of `fd` (which may be closed afterwards); an empty file maps to no
  // bytes. A read of the mapping past the file's end faults: `fd` is a file that cannot shrink
  // (a sealed file in memory) or one nobody else writes. Throws Failure 57 when the file
  // cannot be mapped.
  MappedFile(int fd, std::size_t size);
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(start_), size_}; }

 private:
  void* start_ = nullptr;
  std::size_t size_;
};

}  // namespace quillmark
