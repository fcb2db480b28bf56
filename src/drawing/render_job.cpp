#include "drawing/render_job.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "drawing/banded_png.h"
#include "drawing/drawing_file.h"
#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "vprinter/page_layout.h"
#include "vprinter/sheet_layout.h"

namespace quillmark {
namespace {

constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
// cairo's images stop at 32767 pixels a side: a band as wide as its picture is one, and a
// preview is kept within it both ways, the size it has always been.
constexpr int kMaxImageSide = 32000;
constexpr int kPageGap = kUnitsPerInch / 10;  // grey paper between sheets in a preview
constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr double kOutlineWidth = kUnitsPerInch / 144.0;  // half a point
constexpr double kStrokeWidth = kUnitsPerInch / 72.0;    // a ruler's and a cross's: a point
constexpr double kNumberSize = kUnitsPerInch / 6.0;      // 12 points
constexpr int kPreviewDpi = 150;

template <typename T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* p) const { Destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontFace =
    std::unique_ptr<cairo_font_face_t, Deleter<cairo_font_face_t, cairo_font_face_destroy>>;
using FontOptions = std::unique_ptr<cairo_font_options_t,
                                    Deleter<cairo_font_options_t, cairo_font_options_destroy>>;
using ScaledFont =
    std::unique_ptr<cairo_scaled_font_t, Deleter<cairo_scaled_font_t, cairo_scaled_font_destroy>>;
using Glyphs = std::unique_ptr<cairo_glyph_t, Deleter<cairo_glyph_t, cairo_glyph_free>>;

// Draws the printed characters in a monospaced font, each in its own cell, the font stretched
// to the cell width so that the pitch on paper is the printer's.
class TextPainter {
 public:
  explicit TextPainter(cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT)
      : regular_(cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                                            CAIRO_FONT_WEIGHT_NORMAL)),
        bold_(cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                                         CAIRO_FONT_WEIGHT_BOLD)),
        options_(cairo_font_options_create()) {
    // Unhinted metrics: the advance must scale exactly with the font matrix.
    cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options_.get(), antialias);
    advancePerEm_ = AdvancePerEm(regular_.get());
  }

  void Paint(cairo_t* cr, const TextRun& run) const {
    cairo_set_font_face(cr, run.emphasised || run.doubleStrike ? bold_.get() : regular_.get());
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, run.cellWidth / advancePerEm_, run.height);
    cairo_set_font_matrix(cr, &matrix);
    cairo_set_font_options(cr, options_.get());
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);

    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      const std::string_view ch = Cp437ToUtf8(static_cast<std::uint8_t>(run.text[i]));
      const double cellX = run.x + static_cast<double>(i) * run.cellWidth;
      cairo_glyph_t* found = nullptr;
      int count = 0;
      if (cairo_scaled_font_text_to_glyphs(font, cellX, run.baseline, ch.data(),
                                           static_cast<int>(ch.size()), &found, &count, nullptr,
                                           nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
        continue;
      }
      const Glyphs owned(found);
      glyphs.insert(glyphs.end(), found, found + count);
      clusters.push_back({static_cast<int>(ch.size()), count});
      utf8 += ch;
    }
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
  }

 private:
  double AdvancePerEm(cairo_font_face_t* face) const {
    constexpr double kEm = 1000;
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, kEm, kEm);
    cairo_matrix_init_identity(&identity);
    const ScaledFont font(cairo_scaled_font_create(face, &size, &identity, options_.get()));
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font.get(), "0", &extents);
    return extents.x_advance > 0 ? extents.x_advance / kEm : 0.6;
  }

  FontFace regular_;
  FontFace bold_;
  FontOptions options_;
  double advancePerEm_ = 0.6;
};

// A cell's outline with its corners rounded, and its number inside its top left corner.
void PaintOutline(cairo_t* cr, const CellOutline& cell) {
  const double r = std::min({cell.radius, cell.width / 2, cell.height / 2});
  const double left = cell.x;
  const double top = cell.y;
  const double right = cell.x + cell.width;
  const double bottom = cell.y + cell.height;
  cairo_new_sub_path(cr);
  cairo_arc(cr, right - r, top + r, r, -M_PI / 2, 0);
  cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
  cairo_arc(cr, left + r, bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, left + r, top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_line_width(cr, kOutlineWidth);
  cairo_stroke(cr);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, kNumberSize);
  cairo_move_to(cr, left + r / 2 + kNumberSize / 2, top + r / 2 + kNumberSize * 1.5);
  cairo_show_text(cr, std::to_string(cell.number).c_str());
}

void PaintStroke(cairo_t* cr, const Stroke& stroke) {
  cairo_move_to(cr, stroke.x1, stroke.y1);
  cairo_line_to(cr, stroke.x2, stroke.y2);
  cairo_set_line_width(cr, kStrokeWidth);
  cairo_stroke(cr);
}

// The part of the user space that the picture being drawn shows, grown by two pixels for the
// edges that antialiasing softens. Runs wholly outside it are not drawn: a picture drawn a band
// at a time would otherwise lay out every glyph of a tall sheet for every band.
struct Visible {
  double left, top, right, bottom;

  // Whether the glyphs of `run` may reach it: DejaVu Sans Mono's reach well within an em
  // (the run's height) above the cell and below the baseline.
  bool Shows(const TextRun& run) const {
    const double runRight =
        run.x + static_cast<double>(run.text.size()) * run.cellWidth + run.height;
    return run.x - run.height <= right && runRight >= left &&
           run.baseline - 2.0 * run.height <= bottom && run.baseline + run.height >= top;
  }
};

Visible VisibleArea(cairo_t* cr) {
  Visible area;
  cairo_clip_extents(cr, &area.left, &area.top, &area.right, &area.bottom);
  double dx = 2;
  double dy = 2;
  cairo_device_to_user_distance(cr, &dx, &dy);
  const double margin = std::hypot(dx, dy);
  return {area.left - margin, area.top - margin, area.right + margin, area.bottom + margin};
}

void PaintRuns(cairo_t* cr, const std::vector<TextRun>& runs, const TextPainter& painter) {
  const Visible visible = VisibleArea(cr);
  for (const TextRun& run : runs) {
    if (visible.Shows(run)) painter.Paint(cr, run);
  }
}

// How a sheet is drawn.
struct PaintStyle {
  // On paper of its own (a thermal printer's picture, one bit a dot) the paper is left clear
  // and only ink is drawn.
  bool inkOnly = false;
  // A picture leaves out the runs that it does not show (VisibleArea); a PDF holds every run,
  // even one past the edge of its page.
  bool onlyWhatShows = false;
};

// Draws one sheet with its top left corner at the origin, in 1/1080 inch.
void PaintPage(cairo_t* cr, const Page& page, const TextPainter& painter, PaintStyle style) {
  if (!style.inkOnly) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, page.width, page.height);
    cairo_fill(cr);
  }
  cairo_save(cr);
  // A feed askew turns the sheet about its centre.
  cairo_translate(cr, page.width / 2.0, page.height / 2.0);
  cairo_rotate(cr, page.rotation * M_PI / 180);
  cairo_translate(cr, -page.width / 2.0, -page.height / 2.0);
  cairo_scale(cr, page.scale, page.scale);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const auto paintRuns = [&](const std::vector<TextRun>& runs) {
    if (style.onlyWhatShows) {
      PaintRuns(cr, runs, painter);
    } else {
      for (const TextRun& run : runs) painter.Paint(cr, run);
    }
  };
  for (const Stroke& stroke : page.strokes) PaintStroke(cr, stroke);
  for (const CellOutline& cell : page.outlines) PaintOutline(cr, cell);
  paintRuns(page.runs);
  for (const TurnedLabel& label : page.turned) {
    cairo_save(cr);
    cairo_translate(cr, label.x + label.width, label.y);
    cairo_rotate(cr, M_PI / 2);
    paintRuns(label.runs);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void WritePdf(const std::vector<Page>& pages, const std::string& path) {
  DrawingFile file(path);
  const Page& first = pages.front();
  Surface surface(cairo_pdf_surface_create_for_stream(
      &DrawingFile::Write, &file, first.width * kPointsPerUnit, first.height * kPointsPerUnit));
  const Context cr(cairo_create(surface.get()));
  const TextPainter painter;
  cairo_scale(cr.get(), kPointsPerUnit, kPointsPerUnit);
  for (const Page& page : pages) {
    cairo_pdf_surface_set_size(surface.get(), page.width * kPointsPerUnit,
                               page.height * kPointsPerUnit);
    PaintPage(cr.get(), page, painter, {});
    cairo_show_page(cr.get());
  }
  cairo_surface_finish(surface.get());
  file.Close(cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS);
}

// A preview: the sheets one below the other on grey, drawn and written a band at a time.
void WritePng(const std::vector<Page>& pages, int dpi, const std::string& path) {
  int width = 0;
  int height = -kPageGap;
  for (const Page& page : pages) {
    width = std::max(width, page.width);
    height += page.height + kPageGap;
  }
  // A preview too large for one image is drawn at a lower resolution.
  const double scale = std::min({std::clamp(dpi, 10, 1200) / double(kUnitsPerInch),
                                 kMaxImageSide / double(width), kMaxImageSide / double(height)});
  const PngShape shape{static_cast<int>(std::ceil(width * scale)),
                       static_cast<int>(std::ceil(height * scale))};
  const TextPainter painter;
  DrawingFile file(path);
  const bool drawn = DrawPngInBands(shape, file, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    for (const Page& page : pages) {
      PaintPage(cr, page, painter, {.onlyWhatShows = true});
      cairo_translate(cr, 0, page.height + kPageGap);
    }
  });
  file.Close(drawn);
}

// The labels of a thermal printer as the picture it prints: one dot a pixel at its resolution,
// each dot black or white with no grey at the edges (a thermal head heats a dot or does not),
// the labels one after the other as they leave the printer.
void WriteThermalPng(const std::vector<Page>& pages, int dpi, const std::string& path) {
  const double scale = dpi / double(kUnitsPerInch);
  int width = 0;
  int height = 0;
  for (const Page& page : pages) {
    width = std::max(width, static_cast<int>(std::lround(page.width * scale)));
    height += static_cast<int>(std::lround(page.height * scale));
  }
  if (width > kMaxImageSide || height > kMaxPngRows) throw Failure(DosError::DeviceFault, path);
  const FontOptions sharp(cairo_font_options_create());
  cairo_font_options_set_antialias(sharp.get(), CAIRO_ANTIALIAS_NONE);
  const TextPainter painter(CAIRO_ANTIALIAS_NONE);
  DrawingFile file(path);
  const bool drawn = DrawPngInBands({width, height, true, dpi}, file, [&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, sharp.get());
    for (const Page& page : pages) {
      cairo_save(cr);
      cairo_scale(cr, scale, scale);
      PaintPage(cr, page, painter, {.inkOnly = true, .onlyWhatShows = true});
      cairo_restore(cr);
      cairo_translate(cr, 0, std::lround(page.height * scale));
    }
  });
  file.Close(drawn);
}

}  // namespace

std::vector<std::string> RenderJob(const std::string& stream, const RenderOptions& options,
                                   const std::string& outputPath,
                                   const std::optional<SheetTemplate>& chosen) {
  const PrintedJob job = InterpretEscp(stream, PrinterFor(options));
  // A job that cannot be printed whole is not printed at all: nobody misses a lost page.
  if (job.paperRanOut) {
    throw Failure(DosError::DeviceFault, outputPath,
                  "the job needs more than " + std::to_string(kPaperInches) +
                      " inches of paper; nothing is drawn");
  }
  if (options.skipBlank && job.runs.empty() && !options.alignment) return {};
  const std::optional<SheetTemplate> sheet =
      chosen ? std::optional(ForStock(*chosen, LaidOutStock(options))) : std::nullopt;
  SheetLayout layout = !sheet
                           ? SheetLayout{LayOutPages(job, options, JobSpans(stream, options)), {}}
                       : options.alignment ? SheetLayout{{AlignmentPage(*sheet, options)}, {}}
                                           : LayOutSheets(job, *sheet, options);
  if (options.format == OutputFormat::Pdf) {
    WritePdf(layout.pages, outputPath);
  } else if (sheet && sheet->resolution != 0) {
    WriteThermalPng(layout.pages, options.dpi != 0 ? options.dpi : sheet->resolution, outputPath);
  } else {
    WritePng(layout.pages, options.dpi != 0 ? options.dpi : kPreviewDpi, outputPath);
  }
  return std::move(layout.reports);
}

}  // namespace quillmark

// Fontconfig keeps the fonts it has matched in caches that live until the program ends; the
// leak checker of sanitized builds would report them as lost at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer's runtime looks up
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
