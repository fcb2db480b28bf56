#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::testing {

// One label as a DYMO LabelWriter prints it: its length in dots as the job set it, and its
// rows of dots, each row's bytes from the print head's first dot (a set bit is a black dot).
struct DymoLabel {
  int length = 0;
  std::vector<std::string> rows;

  // The first and last dot column that is black in any row, or -1 and -1.
  std::pair<int, int> InkColumns() const {
    int first = -1;
    int last = -1;
    for (const std::string& row : rows) {
      for (std::size_t byte = 0; byte < row.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
          if (!(static_cast<std::uint8_t>(row[byte]) & (0x80 >> bit))) continue;
          const int dot = static_cast<int>(byte) * 8 + bit;
          if (first < 0 || dot < first) first = dot;
          last = std::max(last, dot);
        }
      }
    }
    return {first, last};
  }
};

// The labels of a LabelWriter job as printer-driver-dymo's raster2dymolw writes them: ESC L n1
// n2 (the label's length, high byte first), ESC B n (dots skipped at the left, in bytes), ESC D
// n (bytes a row), SYN and a row's bytes or ETB and a row in runs (a byte each: black when its
// top bit is set, as many dots as its other bits and one), ESC f 1 n (n blank rows), ESC G or
// ESC E (the end of a label, or the next ESC L, or the end of the job), among the printer's
// set-up commands.
inline std::vector<DymoLabel> DymoLabels(std::string_view job) {
  std::vector<DymoLabel> labels;
  DymoLabel label;
  bool open = false;
  std::size_t skip = 0;
  std::size_t width = 0;
  for (std::size_t i = 0; i < job.size();) {
    const auto at = [&](std::size_t k) {
      return i + k < job.size() ? static_cast<std::uint8_t>(job[i + k]) : 0;
    };
    if (at(0) == 0x16) {  // SYN: one row
      label.rows.push_back(std::string(skip, '\0') + std::string(job.substr(i + 1, width)));
      i += 1 + width;
      continue;
    }
    if (at(0) == 0x17) {  // ETB: one row in runs, each byte a colour and a length
      std::string row(skip + width, '\0');
      std::size_t dot = skip * 8;
      for (++i; i < job.size() && dot < (skip + width) * 8; ++i) {
        const auto run = static_cast<std::uint8_t>(job[i]);
        for (int n = 0; n <= (run & 0x7f) && dot < row.size() * 8; ++n, ++dot) {
          if (run & 0x80) row[dot / 8] = static_cast<char>(row[dot / 8] | (0x80 >> (dot % 8)));
        }
      }
      label.rows.push_back(row);
      continue;
    }
    if (at(0) != 0x1b) {
      ++i;
      continue;
    }
    switch (at(1)) {
      case 'L':
        if (open) labels.push_back(label);  // LPrint starts the next label without ending one
        label = {at(2) << 8 | at(3), {}};
        open = true;
        i += 4;
        break;
      case 'B':
        skip = at(2);
        i += 3;
        break;
      case 'D':
        width = at(2);
        i += 3;
        break;
      case 'f':
        label.rows.insert(label.rows.end(), at(3), std::string());
        i += 4;
        break;
      case 'Q':
        i += 4;
        break;
      case 'G':
      case 'E':
        if (open) labels.push_back(label);
        open = false;
        i += 2;
        break;
      default:
        i += at(1) == 0x1b ? 1 : 2;
    }
  }
  if (open) labels.push_back(label);
  return labels;
}

// A label as a PBM picture (black where a dot is), to look at.
inline std::string DymoLabelPbm(const DymoLabel& label, int widthDots) {
  std::string pbm =
      "P1\n" + std::to_string(widthDots) + " " + std::to_string(label.rows.size()) + "\n";
  for (const std::string& row : label.rows) {
    for (int dot = 0; dot < widthDots; ++dot) {
      const std::size_t byte = static_cast<std::size_t>(dot / 8);
      const bool black =
          byte < row.size() && (static_cast<std::uint8_t>(row[byte]) & (0x80 >> (dot % 8)));
      pbm += black ? "1" : "0";
    }
    pbm += "\n";
  }
  return pbm;
}

}  // namespace quillmark::testing
