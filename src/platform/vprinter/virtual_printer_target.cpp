/*
 * Sends print jobs to a PDF or PNG file. Each job joins the text of the earlier ones, and the
 * whole text is rendered again to the same path.
 */
#include "platform/vprinter/virtual_printer_target.h"

#include "platform/failure.h"
#include "platform/vprinter/render_job.h"

namespace quillmark {
namespace {

struct TargetForm {
  std::string_view prefix;
  OutputFormat format;
};
constexpr TargetForm kForms[] = {{"pdf:", OutputFormat::Pdf}, {"png:", OutputFormat::Png}};

constexpr char kFormFeed = '\f';

}  // namespace

void VirtualPrinterTarget::EndJob() {
  if (job_.empty()) return;
  // A spooler starts every job on a fresh sheet; the printer keeps its modes from the last.
  if (!printed_.empty()) printed_ += kFormFeed;
  // Moved over before rendering, so a job whose rendering fails is still in the text that the next
  // job renders.
  printed_ += job_;
  job_.clear();
  try {
    RenderJob(printed_, options_, path());
  } catch (const Failure& failure) {
    throw Failure(failure.number() == 57 ? 57 : 25, failure.path());
  }
}

std::unique_ptr<PrinterTarget> MakeVirtualPrinter(const std::string& text,
                                                  const std::string& workingDirectory) {
  for (const TargetForm& form : kForms) {
    if (!text.starts_with(form.prefix)) continue;
    const std::string file = text.substr(form.prefix.size());
    RenderOptions options;
    options.format = form.format;
    // With /home/a as the working directory, "pdf:out.pdf" goes to /home/a/out.pdf, while
    // "pdf:/tmp/out.pdf" stays as given.
    return std::make_unique<VirtualPrinterTarget>(
        file.starts_with('/') ? file : workingDirectory + "/" + file, options);
  }
  return nullptr;
}

}  // namespace quillmark
