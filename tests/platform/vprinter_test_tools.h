#pragma once
#include <cairo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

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

using PngImage = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// A PNG file decoded; its status says whether it could be read.
inline PngImage LoadPng(const std::string& path) {
  return PngImage(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

}  // namespace quillmark::testing
