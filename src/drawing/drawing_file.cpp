/*
 * Gathers small writes in memory and passes them on once 64 KiB have collected. The first Failure
 * stays in lost_, stops later writes to the file and is thrown by Close, since Write can answer
 * cairo only with a status.
 */
#include "drawing/drawing_file.h"

namespace quillmark {
namespace {

ReplacedFile Open(const std::string& path) {
  try {
    return ReplacedFile(path);
  } catch (const Failure& failure) {
    throw Failure(failure.error(), path);
  }
}

}  // namespace

DrawingFile::DrawingFile(const std::string& path) : path_(path), file_(Open(path)) {}

cairo_status_t DrawingFile::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<DrawingFile*>(closure);
  self->bytes_.append(reinterpret_cast<const char*>(data), length);
  if (self->bytes_.size() >= kBuffered) self->Flush();
  return self->lost_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

void DrawingFile::Close(bool complete) {
  // The last bytes may still be in memory, and their loss must be known before the commit.
  Flush();
  try {
    if (lost_) throw *lost_;
    if (!complete) throw Failure(DosError::DeviceIoError);
    file_.Commit();
  } catch (const Failure& failure) {
    throw Failure(failure.error(), path_);
  }
}

void DrawingFile::Flush() {
  try {
    if (!lost_) file_.Write(bytes_);
  } catch (const Failure& failure) {
    lost_ = failure;
  }
  bytes_.clear();
}

}  // namespace quillmark
