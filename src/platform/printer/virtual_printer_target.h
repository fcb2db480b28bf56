#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_file_target.h"
#include "platform/printer/render_options.h"
#include "platform/printer/spool_tool.h"

namespace quillmark {

// A printer port on the virtual dot-matrix printer: the jobs are drawn into a PDF or PNG
// file instead of being sent to a device, by the render tool `renderTool` (see
// RenderOnTool). When a job ends the file is written anew with every job the port has
// printed, each job beginning on a new sheet and keeping the labels of the stock it was
// hinted whole, unless the port's setting names a stock for all. Ready while the file can be
// written, as a file target is. The tool is waited for as `wait` says (see RenderOnTool).
class VirtualPrinterTarget : public FilePrinterTarget {
 public:
  VirtualPrinterTarget(std::string path, const RenderOptions& options, std::string renderTool,
                       const PrinterWait& wait = {})
      : FilePrinterTarget(std::move(path), wait),
        options_(options),
        renderTool_(std::move(renderTool)) {}

  void Write(std::string_view bytes) override { job_ += bytes; }
  // Throws Failure 25 (device fault) when the file cannot be written, 57 on an I/O error.
  void EndJob() override;
  void HintJob(const PrintJobHint& hint) override { jobStock_ = hint.stock; }

 private:
  RenderOptions options_;  // its jobs: those ended so far
  std::string renderTool_;
  std::string printed_;  // the jobs ended so far, one after the other
  std::string job_;
  int jobStock_ = 0;
};

// A virtual printer whose drawings go to another printer target instead of a file: a print
// command ("lp -d QUEUE -o print-scaling=none", a CommandPrinterTarget) or a print queue (a
// CupsPrinterTarget taking the document's format). When a job ends it is drawn alone as a PDF or
// PNG document, and the finished document is that target's job, with its failures, hinted with
// the job's hint and the paper the document is drawn on; a job that prints nothing (codes
// alone) is no document and no job. Ready while the target is. The tool is waited for as
// `wait` says (see RenderOnTool).
class VirtualPrinterPipe : public PrinterTarget {
 public:
  VirtualPrinterPipe(std::unique_ptr<PrinterTarget> destination, const RenderOptions& options,
                     std::string renderTool, const PrinterWait& wait = {})
      : destination_(std::move(destination)),
        options_(options),
        renderTool_(std::move(renderTool)),
        wait_(wait) {}

  std::uint8_t Status() override { return destination_->Status(); }
  void Write(std::string_view bytes) override { job_ += bytes; }
  // Throws Failure 25 (device fault) when the job cannot be drawn or the target fails, 57 on
  // an I/O error.
  void EndJob() override;
  void HintJob(const PrintJobHint& hint) override;
  std::vector<SpooledJobFault> TakeJobFaults() override { return destination_->TakeJobFaults(); }
  std::vector<std::string> UnendedJobs() const override { return destination_->UnendedJobs(); }
  std::string StateInWords() override { return destination_->StateInWords(); }

 private:
  std::unique_ptr<PrinterTarget> destination_;
  RenderOptions options_;
  std::string renderTool_;
  PrinterWait wait_;
  std::string job_;
  PrintJobHint hint_;  // handed on with the drawn document
};

// The virtual printer that a port's setting names: "pdf:FILE" or "png:FILE", a relative FILE
// taken from `workingDirectory`; Letter paper, a 9-pin printer and a quarter-inch margin
// unless settings stand before the colon, separated by commas: a paper ("a4", "continuous"),
// the pins ("24"), "margin=INCHES", the label stock "stock=1".."stock=6" (each label then kept
// whole on one sheet), and for label sheets "sheet=NAME" (a sheet template), "start=N" (cells
// of the first sheet already used), "offset=X,Y" (inches, or mm as in "1.5mm") and "scale=S"
// (0.9 to 1.1, the whole sheet drawn that much larger), "rotation=D" (degrees, -1 to 1, the
// sheet turned clockwise) and "printer=NAME" (a calibrated printer whose correction is added:
// printer_calibration.h), as in
// "pdf,a4,24,margin=0.5:labels.pdf" or "pdf,sheet=avery-5196,start=2:labels.pdf". A FILE
// that starts with "|" is a command each finished document is piped into (VirtualPrinterPipe),
// as in "pdf,sheet=avery-5196:|lp -d labels -o print-scaling=none"; one that starts with
// "cups:" names a CUPS queue each finished document is a job of, as a PDF or PNG printed at
// true size (print-scaling=none), as in "pdf,sheet=avery-5196:cups:laser". nullptr for
// any other setting, and for one that VirtualPrinterProblem refuses. The jobs are drawn by
// `renderTool`, which finds the sheet template; a queue is reached through `spoolTool`. The
// tool, the command and the queue are waited for as `wait` says.
std::unique_ptr<PrinterTarget> MakeVirtualPrinter(
    const std::string& text, const std::string& workingDirectory, const std::string& renderTool,
    const PrinterWait& wait = {}, const std::string& spoolTool = InstalledSpoolTool());

// What is wrong with a virtual printer setting, in words that name the setting ("unknown
// setting 'zz'", "no sheet template called 'x' in ..."), the templates looked for in
// `sheetFolders` (SheetFolders) and, for a name none of them holds, asked of `renderTool`
// (CheckSheetOnTool) unless it is empty; a calibrated printer's file found through
// `environment`. Nothing for a sound one and for a setting of another kind.
std::optional<std::string> VirtualPrinterProblem(const std::string& text,
                                                 const std::vector<std::string>& sheetFolders,
                                                 const std::vector<std::string>& environment = {},
                                                 const std::string& renderTool = {});

}  // namespace quillmark
