#include "vprinter/render_job.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"
#include "platform/machine/replaced_file.h"
#include "platform/text/cp437.h"
#include "vprinter/page_layout.h"
#include "vprinter/sheet_layout.h"

namespace quillmark {
namespace {

constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
constexpr int kMaxImageSide = 32000;          // cairo's image surfaces stop at 32767 pixels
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

// The output file, which replaces the one before it whole or not at all; cairo writes
// through it so that a failed write keeps its errno.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : path_(path), file_(Open(path)) {}

  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<OutputFile*>(closure);
    self->bytes_.append(reinterpret_cast<const char*>(data), length);
    if (self->bytes_.size() >= kBuffered) self->Flush();
    return self->lost_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  }

  // Throws Failure when anything written was lost; the file before stays as it was then.
  void Close() {
    Flush();
    try {
      if (lost_) throw *lost_;
      file_.Commit();
    } catch (const Failure& failure) {
      throw Failure(failure.error(), path_);
    }
  }

 private:
  // cairo hands over a few bytes at a time: they go to the file in larger pieces.
  static constexpr std::size_t kBuffered = 1 << 16;

  static ReplacedFile Open(const std::string& path) {
    try {
      return ReplacedFile(path);
    } catch (const Failure& failure) {
      throw Failure(failure.error(), path);
    }
  }

  void Flush() {
    try {
      if (!lost_) file_.Write(bytes_);
    } catch (const Failure& failure) {
      lost_ = failure;
    }
    bytes_.clear();
  }

  std::string path_;
  ReplacedFile file_;
  std::string bytes_;
  std::optional<Failure> lost_;
};

void Check(cairo_status_t status, const std::string& path) {
  if (status != CAIRO_STATUS_SUCCESS) throw Failure(DosError::DeviceIoError, path);
}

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

// Draws one sheet with its top left corner at the origin, in 1/1080 inch. On paper of its own
// (a thermal printer's picture, one bit a dot) the paper is left clear and only ink is drawn.
void PaintPage(cairo_t* cr, const Page& page, const TextPainter& painter, bool inkOnly = false) {
  if (!inkOnly) {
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
  for (const Stroke& stroke : page.strokes) PaintStroke(cr, stroke);
  for (const CellOutline& cell : page.outlines) PaintOutline(cr, cell);
  for (const TextRun& run : page.runs) painter.Paint(cr, run);
  for (const TurnedLabel& label : page.turned) {
    cairo_save(cr);
    cairo_translate(cr, label.x + label.width, label.y);
    cairo_rotate(cr, M_PI / 2);
    for (const TextRun& run : label.runs) painter.Paint(cr, run);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void WritePdf(const std::vector<Page>& pages, const std::string& path) {
  OutputFile file(path);
  const Page& first = pages.front();
  Surface surface(cairo_pdf_surface_create_for_stream(
      &OutputFile::Write, &file, first.width * kPointsPerUnit, first.height * kPointsPerUnit));
  const Context cr(cairo_create(surface.get()));
  const TextPainter painter;
  cairo_scale(cr.get(), kPointsPerUnit, kPointsPerUnit);
  for (const Page& page : pages) {
    cairo_pdf_surface_set_size(surface.get(), page.width * kPointsPerUnit,
                               page.height * kPointsPerUnit);
    PaintPage(cr.get(), page, painter);
    cairo_show_page(cr.get());
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  file.Close();
  Check(status, path);
}

void WritePngSurface(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  OutputFile file(path);
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface, &OutputFile::Write, &file);
  file.Close();
  Check(status, path);
}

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
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                   static_cast<int>(std::ceil(width * scale)),
                                                   static_cast<int>(std::ceil(height * scale))));
  Check(cairo_surface_status(surface.get()), path);
  const Context cr(cairo_create(surface.get()));
  const TextPainter painter;
  cairo_set_source_rgb(cr.get(), 0.75, 0.75, 0.75);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  for (const Page& page : pages) {
    PaintPage(cr.get(), page, painter);
    cairo_translate(cr.get(), 0, page.height + kPageGap);
  }
  WritePngSurface(surface.get(), path);
}

// Writes a one-bit image (ink set) as a PNG of one bit a pixel, black (0) where ink is, saying
// its resolution, so that a printer application prints it at its size.
void WriteOneBitPng(cairo_surface_t* image, int dpi, const std::string& path) {
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* dots = cairo_image_surface_get_data(image);
  OutputFile file(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const auto write = [](png_structp p, png_bytep data, png_size_t length) {
    if (OutputFile::Write(png_get_io_ptr(p), data, static_cast<unsigned int>(length)) !=
        CAIRO_STATUS_SUCCESS)
      png_error(p, "write");
  };
  volatile bool written = false;  // set after the setjmp, read after a longjmp
  std::vector<png_byte> row(static_cast<std::size_t>(stride));
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &file, write, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      // cairo keeps the first pixel in a byte's lowest bit, PNG in its highest.
      for (int i = 0; i < stride; ++i) {
        const unsigned char b = dots[y * stride + i];
        unsigned char reversed = 0;
        for (int bit = 0; bit < 8; ++bit) reversed |= ((b >> bit) & 1) << (7 - bit);
        row[static_cast<std::size_t>(i)] = static_cast<png_byte>(~reversed);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  file.Close();
  if (!written) throw Failure(DosError::DeviceIoError, path);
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
  if (width > kMaxImageSide || height > kMaxImageSide) throw Failure(DosError::DeviceFault, path);
  // Drawn as ink on clear dots, then turned over: a one-bit PNG is black where its bit is 0.
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A1, width, height));
  Check(cairo_surface_status(surface.get()), path);
  const Context cr(cairo_create(surface.get()));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  const FontOptions sharp(cairo_font_options_create());
  cairo_font_options_set_antialias(sharp.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr.get(), sharp.get());
  const TextPainter painter(CAIRO_ANTIALIAS_NONE);
  for (const Page& page : pages) {
    cairo_save(cr.get());
    cairo_scale(cr.get(), scale, scale);
    PaintPage(cr.get(), page, painter, true);
    cairo_restore(cr.get());
    cairo_translate(cr.get(), 0, std::lround(page.height * scale));
  }
  cairo_surface_flush(surface.get());
  WriteOneBitPng(surface.get(), dpi, path);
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
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
