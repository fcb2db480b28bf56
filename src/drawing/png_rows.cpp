/*
 * Drives libpng from header to last row, sending its output through DrawingFile::Write. The
 * constructor writes the header, then come the rows in order and Finish. Each of these steps goes
 * through Run, which turns a libpng error into failed_.
 */
#include "drawing/png_rows.h"

#include <png.h>

#include <cmath>

namespace quillmark {
namespace {

static_assert(kMaxPngRows == PNG_USER_HEIGHT_MAX);

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  if (DrawingFile::Write(png_get_io_ptr(png), data, static_cast<unsigned int>(length)) !=
      CAIRO_STATUS_SUCCESS) {
    // The callback returns nothing, so a failed write is reported through png_error, which ends in
    // Failed and does not come back.
    png_error(png, "write");
  }
}

// A failure is the file's to report, libpng's own messages are not printed: a failure jumps
// back to the step that met it (Run).
void Failed(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void Warned(png_structp, png_const_charp) {}

}  // namespace

template <typename Step>
void PngRows::Run(Step step) {
  if (failed_) return;
  // setjmp gives 0 when set and 1 after the jump from Failed. It is set anew for each step because
  // the jump may only return to a frame that is still active.
  if (setjmp(png_jmpbuf(png_)) == 0) {
    step();
  } else {
    failed_ = true;
  }
}

PngRows::PngRows(DrawingFile& file, const PngShape& shape)
    : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Warned)),
      info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr),
      failed_(info_ == nullptr) {
  Run([&] {
    png_set_write_fn(png_, &file, WriteToFile, nullptr);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(shape.width),
                 static_cast<png_uint_32>(shape.height), shape.oneBit ? 1 : 8,
                 shape.oneBit ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape.oneBit) {
      // PNG stores dots per metre: 300 dpi gives 300 / 0.0254, rounded to 11811.
      const auto perMetre = static_cast<png_uint_32>(std::lround(shape.dpi / 0.0254));
      png_set_pHYs(png_, info_, perMetre, perMetre, PNG_RESOLUTION_METER);
    } else {
      png_color_16 white = {};
      white.red = white.green = white.blue = white.gray = 0xFF;
      png_set_bKGD(png_, info_, &white);
    }
    png_write_info(png_, info_);
  });
}

PngRows::~PngRows() {
  png_destroy_write_struct(&png_, &info_);
}

void PngRows::Write(const unsigned char* row) {
  Run([&] { png_write_row(png_, row); });
}

bool PngRows::Finish() {
  Run([&] { png_write_end(png_, info_); });
  return !failed_;
}

}  // namespace quillmark
