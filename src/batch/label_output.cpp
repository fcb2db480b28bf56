#include "batch/label_output.h"

#include <cstdio>

#include "platform/machine/tool_errors.h"
#include "labels/label_geometry.h"
#include "labels/print_labels.h"
#include "platform/machine/failure.h"

namespace quillmark {

std::string LabelJob(Catalogue catalogue, const Settings& settings, int copies) {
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
