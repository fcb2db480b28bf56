#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "records/catalogue.h"
#include "records/settings.h"

namespace quillmark {

// One copy of a label set being laid out: what it prints from, where it stands on its labels
// and the printer bytes it has produced so far.
struct LabelRun {
  LabelRun(const Settings& runSettings, const DiskInfo& runDisk, int copyLabels)
      : settings(runSettings), disk(runDisk), labelCount(copyLabels) {}

  const Settings& settings;  // stock, format, printer codes, tagline
  const DiskInfo& disk;      // volume and disk comments for the label headers
  int labelCount;            // labels of the copy, shown in every continuation header
  int labelNumber = 1;       // the label being printed, 1 for the first
  int labelLines = 0;        // disk comment and file lines counted on the current label
  std::string output;

  void Code(PrinterCodeId id) { output += settings.bytes(id); }
  void Codes(std::initializer_list<PrinterCodeId> ids) {
    for (PrinterCodeId id : ids) Code(id);
  }
  void Line(std::string_view text = {}) {
    output += text;
    output += "\r\n";
  }
};

}  // namespace quillmark
