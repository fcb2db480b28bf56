#include "platform/printer/virtual_printer_target.h"

#include <fcntl.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/printer/cups_printer_target.h"
#include "platform/printer/printer_calibration.h"
#include "platform/printer/printer_command_target.h"
#include "platform/printer/render_settings.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"

namespace quillmark {
namespace {

// "pdf,SETTING,...:FILE" taken apart; nothing for a text of another kind.
struct VirtualSetting {
  OutputFormat format;
  std::optional<std::string_view> settings;  // between the kind's comma and the colon
  std::string file;
};

std::optional<VirtualSetting> Split(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string_view head = std::string_view(text).substr(0, colon);
  const std::size_t comma = head.find(',');
  const std::optional<OutputFormat> format = FormatNamed(head.substr(0, comma));
  if (!format) return std::nullopt;
  VirtualSetting setting{*format, {}, text.substr(colon + 1)};
  if (comma != std::string_view::npos) setting.settings = head.substr(comma + 1);
  return setting;
}

struct OptionsReading {
  RenderOptions options;
  std::string problem;
};

OptionsReading OptionsOf(const VirtualSetting& setting) {
  OptionsReading reading;
  reading.options.format = setting.format;
  if (setting.settings) reading.problem = ApplyVirtualSettings(*setting.settings, reading.options);
  if (reading.problem.empty() && reading.options.sheet.empty() && PlacesCells(reading.options))
    reading.problem =
        "start, offset, scale, rotation and printer are for a label sheet: name one with "
        "sheet=NAME";
  if (reading.problem.empty() && setting.file.empty()) reading.problem = "no file after the colon";
  if (reading.problem.empty() && setting.file == "|") reading.problem = "no command after the |";
  return reading;
}

constexpr char kFormFeed = '\f';

// A drawn sheet as a print queue takes it: printed as it is, never scaled to the paper, so
// that the labels land on the cells of the sheet.
CupsDocument TrueSizeDocument(OutputFormat format) {
  return {format == OutputFormat::Pdf ? "application/pdf" : "image/png",
          {{"print-scaling", "none"}}};
}

// A folder removed with everything in it when it goes out of scope.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string path) : path_(std::move(path)) {}
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

}  // namespace

void VirtualPrinterTarget::EndJob() {
  const int stock = std::exchange(jobStock_, 0);
  if (job_.empty()) return;
  // A spooler starts every job on a fresh sheet; the printer keeps its modes from the last.
  const std::size_t start = printed_.size();
  if (!printed_.empty()) printed_ += kFormFeed;
  printed_ += job_;
  options_.jobs.push_back({stock, printed_.size() - start});
  job_.clear();
  RenderOnTool(renderTool_, printed_, options_, path(), wait());
}

void VirtualPrinterPipe::EndJob() {
  PrintJobHint hint = std::exchange(hint_, {});
  if (job_.empty()) return;
  const std::string job = std::move(job_);
  job_.clear();
  RenderOptions options = options_;
  if (options.stock == 0) options.stock = hint.stock;
  // The tool writes a named file: one of a folder of our own, gone with the job.
  std::string folder = (std::filesystem::temp_directory_path() / "quillmark-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) throw Failure(DosError::DeviceFault, folder);
  const TemporaryFolder owned{folder};
  const std::string document = folder + "/labels." + std::string(FormatName(options.format));
  // Codes alone (the reset sent as the port is let go) would print a blank sheet.
  options.skipBlank = true;
  // The queue is told the paper the document was drawn on, so that its own paper never moves
  // what is printed.
  hint.options = RenderOnTool(renderTool_, job, options, document, wait_);
  const HostFd file(::open(document.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file && errno == ENOENT) return;
  if (!file) throw Failure(DosError::DeviceFault, document, std::strerror(errno));
  destination_->HintJob(hint);
  destination_->Write(ReadAll(file.get(), document));
  destination_->EndJob();
}

void VirtualPrinterPipe::HintJob(const PrintJobHint& hint) {
  hint_ = hint;
}

std::unique_ptr<PrinterTarget> MakeVirtualPrinter(const std::string& text,
                                                  const std::string& workingDirectory,
                                                  const std::string& renderTool,
                                                  const PrinterWait& wait,
                                                  const std::string& spoolTool) {
  const std::optional<VirtualSetting> setting = Split(text);
  if (!setting) return nullptr;
  const OptionsReading reading = OptionsOf(*setting);
  if (!reading.problem.empty()) return nullptr;
  const std::string& file = setting->file;
  if (file.starts_with('|')) {
    return std::make_unique<VirtualPrinterPipe>(
        std::make_unique<CommandPrinterTarget>(file.substr(1), kCommandJobIdle, wait),
        reading.options, renderTool, wait);
  }
  if (file.starts_with(kCupsPrefix)) {
    return std::make_unique<VirtualPrinterPipe>(
        std::make_unique<CupsPrinterTarget>(file.substr(kCupsPrefix.size()),
                                            TrueSizeDocument(reading.options.format), spoolTool,
                                            wait),
        reading.options, renderTool, wait);
  }
  return std::make_unique<VirtualPrinterTarget>(
      file.starts_with('/') ? file : workingDirectory + "/" + file, reading.options, renderTool,
      wait);
}

std::optional<std::string> VirtualPrinterProblem(const std::string& text,
                                                 const std::vector<std::string>& sheetFolders,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& renderTool) {
  const std::optional<VirtualSetting> setting = Split(text);
  if (!setting) return std::nullopt;
  const OptionsReading reading = OptionsOf(*setting);
  if (!reading.problem.empty()) return reading.problem;
  const RenderOptions& options = reading.options;
  if (options.sheet.empty()) return std::nullopt;
  if (!options.printer.empty()) {
    const CalibrationReading calibration = FindCalibration(environment, options.printer);
    if (!calibration.calibration) return calibration.problem;
  }
  SheetReading sheet = FindSheetTemplate(options.sheet, sheetFolders);
  // A template that is no file of ours may be one of the gLabels database the tool reads.
  if (sheet.missing && !renderTool.empty()) {
    const SheetCheck check = CheckSheetOnTool(renderTool, options.sheet);
    if (!check.problem.empty()) return check.problem;
    sheet = {SheetTemplate(), {}};
    sheet.sheet->name = options.sheet;
    sheet.sheet->columns = check.cells;
    sheet.sheet->rows = 1;
  }
  if (!sheet.sheet) return sheet.problem;
  if (options.start >= sheet.sheet->CellsPerSheet()) {
    return "start " + std::to_string(options.start) + " is past the " +
           std::to_string(sheet.sheet->CellsPerSheet()) + " cells of " + sheet.sheet->name;
  }
  return std::nullopt;
}

}  // namespace quillmark
