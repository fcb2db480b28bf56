#include "batch/label_output.h"

#include <cstdio>

#include "labels/label_geometry.h"
#include "labels/print_labels.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/tool_errors.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "records/entry_texts.h"

namespace quillmark {

namespace {

// A comment kept in the disk library may hold what no field lets anyone type (it came from
// an older program, or from the file edited by hand): its control bytes print as the
// placeholder of a name's, never as codes that reset the printer or eject a page.
void MakeCommentsPrintable(Catalogue& catalogue) {
  for (std::string& line : catalogue.disk.diskComments) line = PrintableText(std::move(line));
  for (int row = 1; row <= catalogue.count; ++row) {
    std::string& comment = catalogue.row(row).comment;
    comment = PrintableText(std::move(comment));
  }
}

}  // namespace

void CheckPrinterTarget(const std::string& given, const std::string& target) {
  const std::vector<std::string> folders = SheetFolders(ProcessEnvironment());
  if (const std::optional<std::string> problem = VirtualPrinterProblem(target, folders)) {
    throw UsageError{given + ": " + *problem};
  }
}

std::string LabelJob(Catalogue catalogue, const Settings& settings, int copies) {
  MakeCommentsPrintable(catalogue);
  const int labelCount = CountLabels(catalogue, settings);
  std::string job;
  for (int copy = 1; copy <= copies; ++copy) {
    CutDiskCommentsToStock(catalogue.disk, settings);
    job += RenderLabelCopy(catalogue, settings, labelCount);
  }
  return job;
}

LabelOutput::LabelOutput(const std::optional<std::string>& target, const PrintJobHint& hint)
    : target_(target) {
  if (!target_) return;
  try {
    ports_ = std::make_unique<PrinterPorts>(std::vector<std::string>{"QM4_LPT1=" + *target_});
    channel_.Open(*ports_, "LPT1");
    channel_.HintJob(hint);
  } catch (const Failure& failure) {
    Fail(failure.number());
  }
}

void LabelOutput::Write(const std::string& bytes) {
  if (!target_) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (std::fflush(stdout) != 0) throw ToolError{"cannot write the standard output"};
    return;
  }
  try {
    channel_.Write(bytes);
  } catch (const Failure& failure) {
    Fail(failure.number());
  }
}

void LabelOutput::End() {
  if (!target_) return;
  try {
    channel_.EndJob();
    channel_.Close();
  } catch (const Failure& failure) {
    Fail(failure.number());
  }
}

void LabelOutput::Fail(int number) const {
  throw ToolError{"cannot print to " + *target_ + ": error " + std::to_string(number)};
}

}  // namespace quillmark
