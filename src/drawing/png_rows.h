#pragma once

#include "drawing/drawing_file.h"

struct png_struct_def;
struct png_info_def;

namespace quillmark {

// The tallest PNG that libpng opens unless its reader raises the limit (PNG_USER_HEIGHT_MAX):
// a picture that every reader built on it opens.
constexpr int kMaxPngRows = 1'000'000;

// What a PNG holds: its size, and its pixels as eight-bit RGB (with white for its background,
// as cairo writes its images) or as one bit a pixel, black where the bit is 0, saying its
// resolution so that a printer application prints it at its size.
struct PngShape {
  int width = 0;
  int height = 0;
  bool oneBit = false;
  int dpi = 0;  // a one-bit picture's dots per inch
};

// A PNG written a row at a time as it is drawn, so that only the rows being drawn are held,
// however tall the picture. A write that fails (the file's Failure is kept by `file`) makes
// every later step do nothing and Finish say so.
class PngRows {
 public:
  // Writes the PNG's header to `file`.
  PngRows(DrawingFile& file, const PngShape& shape);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // Writes the next row, its pixels packed as the PNG holds them: R, G, B bytes, or eight
  // pixels a byte with the first in the highest bit.
  void Write(const unsigned char* row);
  // Ends the picture after its last row; false when anything could not be written.
  bool Finish();

 private:
  // Runs one step of libpng's, which jumps back here when it fails: nothing in `step` may
  // need a destructor.
  template <typename Step>
  void Run(Step step);

  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
  bool failed_ = false;
};

}  // namespace quillmark
