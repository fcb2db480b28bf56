#pragma once
#include <cairo.h>

#include <functional>

#include "drawing/drawing_file.h"
#include "drawing/png_rows.h"

namespace quillmark {

// Draws a picture of `shape` a band of rows at a time and writes each band to `file` as the
// PNG's next rows as soon as it is drawn, so that only one band of pixels is ever held,
// however tall the picture. `draw` paints every band in the picture's own pixels, as it would
// paint the whole picture: cairo keeps what falls in the band and drops the rest, and the
// context's clip extents (cairo_clip_extents) are the band's. Each band starts clear (black
// for an RGB picture). Drawn on a cairo image of eight-bit RGB, or of one bit a pixel (ink
// set) for a one-bit picture, whose PNG is black where the ink is.
// Returns false when the picture could not be drawn or written.
bool DrawPngInBands(const PngShape& shape, DrawingFile& file,
                    const std::function<void(cairo_t*)>& draw);

}  // namespace quillmark
