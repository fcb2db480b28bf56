#pragma once
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmark::testing {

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

struct WordBox {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of a PDF with their boxes in points, as `pdftotext -bbox` lists them, one a line:
// <word xMin="18.0" yMin="16.6" xMax="90.0" yMax="27.1">TEXT</word>
inline std::vector<WordBox> WordBoxes(const std::string& pdf) {
  std::istringstream xml(CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
  std::vector<WordBox> words;
  for (std::string line; std::getline(xml, line);) {
    WordBox w;
    char text[256] = {};
    if (std::sscanf(line.c_str(),
                    " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &w.xMin,
                    &w.yMin, &w.xMax, &w.yMax, text) == 5) {
      w.text = XmlText(text);
      words.push_back(w);
    }
  }
  return words;
}

using PngImage = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// A PNG file decoded; its status says whether it could be read.
inline PngImage LoadPng(const std::string& path) {
  return PngImage(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

}  // namespace quillmark::testing
