#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

enum class Paper { Letter, A4, Continuous };  // Continuous: one page as long as the job
enum class OutputFormat { Pdf, Png };

// One job of a port's stream: the label stock it is printed on (1-6, 0 when unknown) and its
// length in bytes, the form feed that starts it on a fresh sheet included.
struct PortJob {
  int stock = 0;
  std::size_t bytes = 0;
};

// How a printer stream is put on paper by the virtual printer.
struct RenderOptions {
  OutputFormat format = OutputFormat::Pdf;
  Paper paper = Paper::Letter;
  int pins = 9;               // 9 or 24: decides the unit of ESC 3 n
  double leftMargin = 0.25;   // inches of paper left of the print line
  int dpi = 0;                // resolution of a PNG; 0 for a thermal roll's printer's, else 150
  int stock = 0;              // 1-6: the label stock, kept whole on each sheet; 0 when unknown
  std::vector<PortJob> jobs;  // a port's jobs, one after the other; a stock above wins over theirs
  std::string sheet;          // the sheet template the labels go onto; empty for none
  int start = 0;              // cells of the first sheet already used
  double offsetX = 0;         // inches every cell is moved right and down, for a printer's feed
  double offsetY = 0;
  double scale = 1;     // a sheet's cells and labels drawn this much larger, for a printer's feed
  double rotation = 0;  // and turned this many degrees clockwise, for a printer feeding askew
  std::string printer;  // a calibrated printer (printer_calibration.h), its correction added
  bool alignment = false;    // an alignment page of the sheet instead of the stream
  bool calibration = false;  // the alignment page with a ruler and corner crosses
  bool skipBlank = false;    // a port's: a stream that prints nothing gives no file at all
};

// Whether the options move or skip cells (start, offset, scale, rotation, a calibrated
// printer), which only a sheet has.
inline bool PlacesCells(const RenderOptions& options) {
  return options.start != 0 || options.offsetX != 0 || options.offsetY != 0 || options.scale != 1 ||
         options.rotation != 0 || !options.printer.empty();
}

// The stock a sheet is laid out for: the one the options name, or else the first their jobs name.
int LaidOutStock(const RenderOptions& options);

// The paper called "letter", "a4" or "continuous" (in any case); nothing for another name.
std::optional<Paper> PaperNamed(std::string_view name);
// The name PaperNamed reads as `paper`.
std::string_view PaperName(Paper paper);

// The format called "pdf" or "png" (in lower case only); nothing for another name.
std::optional<OutputFormat> FormatNamed(std::string_view name);
// The name FormatNamed reads as `format`.
std::string_view FormatName(OutputFormat format);

}  // namespace quillmark
