#include "drawing/banded_png.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace quillmark {
namespace {

// Pixels held at once: the band's rows are as many as fit.
constexpr int kBandBytes = 1 << 20;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// One row of cairo's RGB24 pixels (a 32-bit word each, red in bits 16-23) as a PNG's R, G, B.
void PackRgb(const unsigned char* pixels, int width, std::vector<unsigned char>& row) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, pixels + 4 * x, sizeof pixel);
    row[3 * x] = static_cast<unsigned char>(pixel >> 16);
    row[3 * x + 1] = static_cast<unsigned char>(pixel >> 8);
    row[3 * x + 2] = static_cast<unsigned char>(pixel);
  }
}

// One row of cairo's A1 ink as a one-bit PNG's: cairo keeps the first pixel in a byte's lowest
// bit, PNG in its highest, and a one-bit PNG is black where its bit is 0.
void PackInk(const unsigned char* dots, int bytes, std::vector<unsigned char>& row) {
  for (int i = 0; i < bytes; ++i) {
    unsigned char reversed = 0;
    for (int bit = 0; bit < 8; ++bit) reversed |= ((dots[i] >> bit) & 1) << (7 - bit);
    row[static_cast<std::size_t>(i)] = static_cast<unsigned char>(~reversed);
  }
}

}  // namespace

bool DrawPngInBands(const PngShape& shape, DrawingFile& file,
                    const std::function<void(cairo_t*)>& draw) {
  const cairo_format_t format = shape.oneBit ? CAIRO_FORMAT_A1 : CAIRO_FORMAT_RGB24;
  const int stride = cairo_format_stride_for_width(format, shape.width);
  if (stride <= 0 || shape.height <= 0) return false;
  const int bandRows = std::clamp(kBandBytes / stride, 1, shape.height);
  const Surface band(cairo_image_surface_create(format, shape.width, bandRows),
                     cairo_surface_destroy);
  if (cairo_surface_status(band.get()) != CAIRO_STATUS_SUCCESS) return false;
  unsigned char* pixels = cairo_image_surface_get_data(band.get());
  PngRows png(file, shape);
  std::vector<unsigned char> row(shape.oneBit ? static_cast<std::size_t>(stride)
                                              : 3 * static_cast<std::size_t>(shape.width));
  for (int top = 0; top < shape.height; top += bandRows) {
    cairo_surface_flush(band.get());
    std::memset(pixels, 0, static_cast<std::size_t>(stride) * bandRows);
    cairo_surface_mark_dirty(band.get());
    // The band's pixels are the picture's from `top` on: the drawing is the same everywhere.
    cairo_surface_set_device_offset(band.get(), 0, -top);
    {
      const Context cr(cairo_create(band.get()), cairo_destroy);
      draw(cr.get());
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    }
    cairo_surface_flush(band.get());
    for (int y = 0; y < std::min(bandRows, shape.height - top); ++y) {
      const unsigned char* drawn = pixels + static_cast<std::ptrdiff_t>(y) * stride;
      if (shape.oneBit) {
        PackInk(drawn, stride, row);
      } else {
        PackRgb(drawn, shape.width, row);
      }
      png.Write(row.data());
    }
  }
  return png.Finish();
}

}  // namespace quillmark
