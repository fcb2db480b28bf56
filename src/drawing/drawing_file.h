#pragma once
#include <cairo.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/machine/failure.h"
#include "platform/machine/replaced_file.h"

namespace quillmark {

// The output file of a drawing, which replaces the one before it whole or not at all. cairo
// and libpng write through it a few bytes at a time, and a failed write keeps its errno.
// Throws Failure (with `path`) when the file cannot be opened.
class DrawingFile {
 public:
  explicit DrawingFile(const std::string& path);

  // Appends `length` bytes; fails (CAIRO_STATUS_WRITE_ERROR) once anything written was lost.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

  // Puts the file in place when the drawing is `complete`. Throws Failure, leaving the file
  // before as it was, when anything written was lost, or (57, a device I/O error) when the drawing
  // is not complete.
  void Close(bool complete);

 private:
  // The bytes go to the file in larger pieces than they come.
  static constexpr std::size_t kBuffered = 1 << 16;

  void Flush();

  std::string path_;
  ReplacedFile file_;
  std::string bytes_;
  std::optional<Failure> lost_;
};

}  // namespace quillmark
