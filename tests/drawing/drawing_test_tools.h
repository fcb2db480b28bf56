#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/golden.h"

namespace quillmark::testing {

// The render tool this build made, which a virtual printer port of a test runs, and the
// environment entry that names it to the printer ports.
inline std::string RenderTool() {
  return std::string(QM_BINARY_DIR) + "/src/quillmark-render";
}
inline std::string RenderToolSetting() {
  return "QM4_RENDER=" + RenderTool();
}

// What a shell command (pdftotext, pdfinfo, ...) prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
    out.append(buffer.data(), n);
  }
  return out;
}

// Text with the XML escapes (&lt; &gt; &amp; &quot; &apos;) replaced by their characters.
inline std::string XmlText(std::string_view xml) {
  static constexpr std::pair<std::string_view, char> kEscapes[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string text;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](const auto& e) {
      return xml.substr(i).starts_with(e.first);
    });
    if (escape == std::end(kEscapes)) {
      text += xml[i];
    } else {
      text += escape->second;
      i += escape->first.size() - 1;
    }
  }
  return text;
}

// Expects the text of the PDF (as pdftotext lays it out) to hold each of `words`, in order.
inline void ExpectPdfTextInOrder(const std::string& pdf, const std::vector<std::string>& words) {
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  std::size_t at = 0;
  for (const std::string& word : words) {
    at = text.find(word, at);
    ASSERT_NE(at, std::string::npos) << word << " missing or out of order";
    at += word.size();
  }
}

struct WordBox {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The word of one line of `pdftotext -bbox`, as it lists them:
// <word xMin="18.0" yMin="16.6" xMax="90.0" yMax="27.1">TEXT</word>
// Nothing for a line of another kind.
inline std::optional<WordBox> WordBoxOf(const std::string& line) {
  WordBox w;
  char text[256] = {};
  if (std::sscanf(line.c_str(),
                  " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &w.xMin,
                  &w.yMin, &w.xMax, &w.yMax, text) != 5) {
    return std::nullopt;
  }
  w.text = XmlText(text);
  return w;
}

// The words of a PDF with their boxes in points, one a line of `pdftotext -bbox`.
inline std::vector<WordBox> WordBoxes(const std::string& pdf) {
  std::istringstream xml(CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
  std::vector<WordBox> words;
  for (std::string line; std::getline(xml, line);) {
    if (const std::optional<WordBox> word = WordBoxOf(line)) words.push_back(*word);
  }
  return words;
}

using PngImage = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// A PNG file decoded; its status says whether it could be read.
inline PngImage LoadPng(const std::string& path) {
  return PngImage(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

// The first and last column of a row of an image that hold ink, a pixel below half brightness;
// -1 for a row without ink.
struct InkSpan {
  int first = -1;
  int last = -1;
};
inline InkSpan RowInk(cairo_surface_t* image, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  InkSpan span;
  for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
    const unsigned char* pixel = row + x * 4;
    if (pixel[0] + pixel[1] + pixel[2] >= 3 * 128) continue;
    if (span.first < 0) span.first = x;
    span.last = x;
  }
  return span;
}

// A PNG in words a diff can show: its size, and the box of each band of rows that hold ink
// (a line of text, as a rule):
//   850 x 1650 pixels
//   ink in rows 31-42, columns 25-389
inline std::string PngSummary(cairo_surface_t* image) {
  const int height = cairo_image_surface_get_height(image);
  std::ostringstream summary;
  summary << cairo_image_surface_get_width(image) << " x " << height << " pixels\n";
  int top = -1;
  InkSpan band;
  for (int y = 0; y <= height; ++y) {
    const InkSpan span = y < height ? RowInk(image, y) : InkSpan();
    if (span.first >= 0) {
      band = top < 0 ? span
                     : InkSpan{std::min(band.first, span.first), std::max(band.last, span.last)};
      if (top < 0) top = y;
    } else if (top >= 0) {
      summary << "ink in rows " << top << "-" << y - 1 << ", columns " << band.first << "-"
              << band.last << "\n";
      top = -1;
    }
  }
  return summary.str();
}

// Compares a rendered PNG with tests/golden/drawing/<name>: same size, and at most 0.2% of
// the pixels differing visibly (font rasterisers differ a little between machines); and its
// PngSummary exactly with the text file beside it (<name> ending in .txt). With
// QM_UPDATE_GOLDEN=1 both golden files are rewritten instead (look at them before committing
// them).
inline void ExpectGoldenPng(const std::string& name, const std::string& rendered) {
  const std::filesystem::path golden =
      std::filesystem::path(QM_SOURCE_DIR) / "tests/golden/drawing" / name;
  const std::string summaryName =
      "drawing/" + std::filesystem::path(name).replace_extension(".txt").string();
  const char* update = std::getenv("QM_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(rendered, golden, std::filesystem::copy_options::overwrite_existing);
    ExpectGolden(summaryName, PngSummary(LoadPng(rendered).get()));
    return;
  }
  const PngImage expected = LoadPng(golden.string());
  const PngImage actual = LoadPng(rendered);
  ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS)
      << "missing golden file " << golden;
  ASSERT_EQ(cairo_surface_status(actual.get()), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(expected.get());
  const int height = cairo_image_surface_get_height(expected.get());
  ASSERT_EQ(cairo_image_surface_get_width(actual.get()), width);
  ASSERT_EQ(cairo_image_surface_get_height(actual.get()), height);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    const auto* a = cairo_image_surface_get_data(expected.get()) +
                    y * cairo_image_surface_get_stride(expected.get());
    const auto* b = cairo_image_surface_get_data(actual.get()) +
                    y * cairo_image_surface_get_stride(actual.get());
    for (int x = 0; x < width * 4; x += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[x + c] - b[x + c]) > 48) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LE(differing, width * height / 500) << "differs from golden file " << golden;
  ExpectGolden(summaryName, PngSummary(actual.get()));
}

}  // namespace quillmark::testing
