/*
 * Maps a descriptor's bytes for reading and unmaps them on destruction; for an empty file start_
 * stays null, which the destructor takes as nothing to unmap.
 */
#include "platform/machine/mapped_file.h"

#include <sys/mman.h>

#include "platform/machine/failure.h"

namespace quillmark {

MappedFile::MappedFile(int fd, std::size_t size) : size_(size) {
  if (size_ == 0) return;  // mmap(2) maps no empty range
  start_ = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
  if (start_ == MAP_FAILED) {
    start_ = nullptr;
    throw Failure(DosError::DeviceIoError);
  }
}

MappedFile::~MappedFile() {
  if (start_ != nullptr) ::munmap(start_, size_);
}

}  // namespace quillmark
