#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disk_library/disk_library.h"
#include "disk_library/print_faults.h"
#include "records/catalogue.h"
#include "records/settings.h"

namespace quillmark {

// The library file the environment names: QM4_LIBRARY, unless it is "off" (no library);
// else library.sqlite in $XDG_DATA_HOME/quillmark, where XDG_DATA_HOME defaults to
// $HOME/.local/share. Nothing when the library is off or no folder is known.
std::optional<std::string> LibraryPath(const std::vector<std::string>& environment);

// A Print Label made now, as the library keeps it: `copies` copies on the stock and in the
// format of `settings`, from the configuration `configName`, to the printer target
// `portTarget`, ended as `outcome`. The rows left off it are the library's to add.
PrintRecord PrintMadeNow(const std::string& configName, const Settings& settings, int copies,
                         const std::string& portTarget, PrintOutcome outcome);

// For each row of `after`, which holds some of the rows of `before` in their order, the
// number the row had in `before`.
std::vector<int> KeptRows(const Catalogue& before, const Catalogue& after);

// The library as the program uses it while labelling: each step is recorded as it happens,
// and a library that cannot be opened or written never stops the labelling. The first fault
// turns the library off for the rest of the run and is kept as the one line to say at exit.
class LibraryService {
 public:
  LibraryService() = default;  // off
  // Names the library file; nothing is recorded without one. The file is opened, and SQLite
  // loaded, when the first step is recorded, so that a run that reads no disk neither pays
  // for them nor touches the file. Without SQLite the library is unavailable like a damaged
  // file.
  void Open(const std::optional<std::string>& path) { path_ = path; }
  // Whether steps are recorded: a library is named and has not failed.
  bool Recording() const { return path_.has_value(); }

  void RecordRead(const ReadSource& source, const Catalogue& catalogue,
                  std::span<const ListedEntry> listing = {});
  // A disk that could not be read at all (see DiskLibrary::RecordFailedRead): comments
  // belong to no read until the next one.
  void RecordFailedRead(const ReadSource& source, const std::string& reason);
  // Until the next RecordRead, comments belong to no recorded read.
  void ForgetCurrentRead() { readId_.reset(); }
  // Comments belong to the read recorded last; before any, there is nothing to write. A row
  // is the catalogue's row now, however many rows View files has taken out before it.
  void RecordFileComment(int row, const std::string& comment);
  void RecordDiskComment(int line, const std::string& text);
  // View files took rows out of the catalogue: `kept` holds, for each row left, the number it
  // had before (see KeptRows).
  void KeepRows(const std::vector<int>& kept);
  // A Print Label of the catalogue: its settings, how it ended, and the rows of the read left
  // off it. Returns the print's id; nothing when there is no read to print or no library.
  std::optional<std::int64_t> RecordPrint(PrintRecord print);
  // How a recorded print ended after all (see DiskLibrary::RecordPrintOutcome).
  void RecordPrintOutcome(std::int64_t printId, PrintOutcome outcome);
  // A job of a Print Label that the spooler took and later ended without printing it.
  void RecordPrintFault(const PrintFaultRecord& fault);

  // The line to say at exit ("Quillmark: disk library unavailable: ..."), empty when none.
  const std::string& Complaint() const { return complaint_; }

 private:
  void Guard(const std::function<void(DiskLibrary&)>& step);

  std::optional<std::string> path_;  // none once the library is off
  std::optional<SqliteApi> sqlite_;  // loaded with the library, which it must outlive
  std::optional<DiskLibrary> library_;
  std::optional<std::int64_t> readId_;
  int recordedCount_ = 0;
  std::vector<int> recordedRows_;  // the recorded row number of each catalogue row
  std::string complaint_;
};

}  // namespace quillmark
