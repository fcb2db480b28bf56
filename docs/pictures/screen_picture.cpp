// Draws the pictures of the documentation from the real program: the terminal output of a
// run (as tmux's pipe-pane keeps it) played into the model terminal of the tests, and the
// cells it leaves drawn to a PNG in the PC's text-mode colours; or a part cut from a PNG (a
// label from a page quillmark-render drew).
//
//   screen_picture OUT.png <OUTPUT            the screen a run's output leaves, 80 x 25
//   screen_picture --crop X,Y,W,H IN.png OUT.png
#include <cairo.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "support/vt_screen.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr double kFontSize = 15;

struct Colour {
  double red, green, blue;
};

// The colours of the PC's text mode, by SGR number less 30 (dim) or 90 (bright).
constexpr Colour kDim[8] = {{0, 0, 0},         {0.667, 0, 0},        {0, 0.667, 0},
                            {0.667, 0.333, 0}, {0, 0, 0.667},        {0.667, 0, 0.667},
                            {0, 0.667, 0.667}, {0.667, 0.667, 0.667}};
constexpr Colour kBright[8] = {{0.333, 0.333, 0.333}, {1, 0.333, 0.333}, {0.333, 1, 0.333},
                               {1, 1, 0.333},         {0.333, 0.333, 1}, {1, 0.333, 1},
                               {0.333, 1, 1},         {1, 1, 1}};

Colour Foreground(const quillmark::testing::VtCell& cell) {
  if (cell.fg >= 90) return kBright[cell.fg - 90];
  if (cell.fg == 39) return kDim[7];
  return (cell.bold ? kBright : kDim)[cell.fg - 30];
}

Colour Background(const quillmark::testing::VtCell& cell) {
  return cell.bg == 49 ? kDim[0] : kDim[cell.bg - 40];
}

// A character of the VT100 line-drawing set as the glyph it stands for.
std::string LineDrawingGlyph(const std::string& byte) {
  static const std::map<std::string, std::string> glyphs = {
      {"j", "┘"}, {"k", "┐"}, {"l", "┌"}, {"m", "└"}, {"n", "┼"}, {"q", "─"}, {"t", "├"},
      {"u", "┤"}, {"v", "┴"}, {"w", "┬"}, {"x", "│"}, {"a", "▒"}, {"`", "◆"}, {"~", "·"}};
  const auto glyph = glyphs.find(byte);
  return glyph == glyphs.end() ? byte : glyph->second;
}

void Fill(cairo_t* cairo, const Colour& colour) {
  cairo_set_source_rgb(cairo, colour.red, colour.green, colour.blue);
}

int DrawScreen(const char* output) {
  quillmark::testing::VtScreen screen(kColumns, kRows);
  screen.Feed(std::string(std::istreambuf_iterator<char>(std::cin), {}));

  // The cell is the font's advance wide and its full height tall, so that the frames of the
  // box-drawing characters meet.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* measure = cairo_create(probe);
  cairo_select_font_face(measure, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(measure, kFontSize);
  cairo_font_extents_t font;
  cairo_font_extents(measure, &font);
  cairo_destroy(measure);
  cairo_surface_destroy(probe);
  const int width = static_cast<int>(font.max_x_advance + 0.5);
  const int height = static_cast<int>(font.ascent + font.descent + 0.5);

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * width, kRows * height);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_font_size(cairo, kFontSize);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const quillmark::testing::VtCell& cell = screen.At(row, column);
      const double x = (column - 1) * width, y = (row - 1) * height;
      Fill(cairo, cell.reverse ? Foreground(cell) : Background(cell));
      cairo_rectangle(cairo, x, y, width, height);
      cairo_fill(cairo);
      Fill(cairo, cell.reverse ? Background(cell) : Foreground(cell));
      cairo_select_font_face(cairo, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                             cell.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_move_to(cairo, x, y + font.ascent);
      const std::string glyph = cell.lineDrawing ? LineDrawingGlyph(cell.glyph) : cell.glyph;
      cairo_show_text(cairo, glyph.c_str());
    }
  }
  cairo_destroy(cairo);
  const cairo_status_t status = cairo_surface_write_to_png(surface, output);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

int Crop(const char* area, const char* input, const char* output) {
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(area, "%d,%d,%d,%d", &x, &y, &width, &height) != 4 || width <= 0 || height <= 0) {
    std::cerr << "screen_picture: the area is X,Y,WIDTH,HEIGHT in pixels\n";
    return 2;
  }
  cairo_surface_t* page = cairo_image_surface_create_from_png(input);
  if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
    std::cerr << "screen_picture: " << input << ": not a PNG\n";
    return 1;
  }
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cairo = cairo_create(part);
  cairo_set_source_surface(cairo, page, -x, -y);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  const cairo_status_t status = cairo_surface_write_to_png(part, output);
  cairo_surface_destroy(part);
  cairo_surface_destroy(page);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 5 && first == "--crop") return Crop(argv[2], argv[3], argv[4]);
  if (argc != 2 || first.starts_with("-")) {
    std::cerr << "usage: screen_picture OUT.png <OUTPUT\n"
                 "       screen_picture --crop X,Y,W,H IN.png OUT.png\n";
    return 2;
  }
  try {
    return DrawScreen(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "screen_picture: " << error.what() << "\n";
    return 1;
  }
}

// The fonts fontconfig matched stay in its caches until the program ends, which the leak
// checker of a sanitized build would report as lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
