#pragma once
#include <string>
#include <vector>

#include "disk_library/library_queries.h"
#include "records/settings.h"

namespace quillmark {

// A shipped sheet template a PDF of the labels may be laid out on.
struct ShippedSheet {
  std::string name;
  std::string description;  // its paper and label size, as the render tool lists it
};

// The sheet templates shipped with the program that take `stock`, as the render tool `tool`
// lists them (the user's own and gLabels' left out). Throws Failure when the tool fails.
std::vector<ShippedSheet> ShippedSheets(const std::string& tool, int stock);

// The labels of `read` with `settings` drawn by the render tool `tool` as it draws a pdf: or
// png: port's jobs: a PNG of one continuous page at `dpi`, or a PDF on `sheet` (none for the
// stock on letter paper). Throws Failure when the tool fails.
std::string DrawnLabels(const std::string& tool, const RecordedRead& read, const Settings& settings,
                        bool pdf, int dpi, const std::string& sheet);

// The size of a PNG in pixels, from its header; 0 by 0 for bytes that are not one.
struct PixelSize {
  int width = 0, height = 0;
};
PixelSize PngSize(const std::string& png);

// The labels page: the stock and format chosen, the preview (`png`, drawn at `dpi`) shown at
// its true size when the browser shows it at 100% (a CSS inch is 96 pixels), and the PDF of
// each shipped sheet.
std::string LabelsPage(const RecordedRead& read, int stock, int format, const std::string& png,
                       int dpi, const std::vector<ShippedSheet>& sheets);

}  // namespace quillmark
