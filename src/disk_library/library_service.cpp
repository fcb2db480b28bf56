/*
 * Records the steps of a labelling run in the disk library and keeps its failures away from the
 * caller. Library calls go through Guard, which opens the file on first use and turns recording
 * off at a fault. readId_ names the read that comments and prints belong to, and recordedRows_
 * maps the catalogue's present rows to the numbers they were recorded under.
 */
#include "disk_library/library_service.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "platform/machine/environment.h"

namespace quillmark {
namespace {

std::string Unavailable(const std::string& path, const LibraryFault& fault) {
  return "Quillmark: disk library unavailable: " + path + ": " + fault.what();
}

}  // namespace

std::optional<std::string> LibraryPath(const std::vector<std::string>& environment) {
  // An empty QM4_LIBRARY counts as unset and falls through to the data folder.
  if (auto named = EnvironmentValue(environment, "QM4_LIBRARY"); named && !named->empty()) {
    if (*named == "off") return std::nullopt;
    return named;
  }
  const std::optional<std::string> data =
      UserBaseDirectory(environment, "XDG_DATA_HOME", ".local/share");
  if (!data) return std::nullopt;
  return *data + "/quillmark/library.sqlite";
}

// SQLite is loaded before the library that uses it and released after it. The complaint is made
// before path_ is cleared, since it names the path; with path_ empty, later steps return at once.
void LibraryService::Guard(const std::function<void(DiskLibrary&)>& step) {
  if (!path_) return;
  try {
    if (!sqlite_) sqlite_.emplace();
    if (!library_) library_.emplace(*sqlite_, *path_, DiskLibrary::Access::CreateAndWrite);
    step(*library_);
  } catch (const LibraryFault& fault) {
    complaint_ = Unavailable(*path_, fault);
    path_.reset();
    library_.reset();
    sqlite_.reset();
    readId_.reset();
  }
}

PrintRecord PrintMadeNow(const std::string& configName, const Settings& settings, int copies,
                         const std::string& portTarget, PrintOutcome outcome) {
  return {.printedAt = LibraryTimestamp(std::chrono::system_clock::now()),
          .configName = configName,
          .stock = settings.labelSize,
          .format = settings.labelFormat,
          .copies = copies,
          .portTarget = portTarget,
          .excludedRows = {},
          .outcome = outcome};
}

// Walks both catalogues once: before A, B, C, D and after A, C, D give 1, 3, 4. Moving past each
// match gives equal rows different numbers.
std::vector<int> KeptRows(const Catalogue& before, const Catalogue& after) {
  std::vector<int> kept;
  int old = 1;
  for (int row = 1; row <= after.count; ++row) {
    while (old < before.count && !(before.row(old) == after.row(row))) ++old;
    kept.push_back(old++);
  }
  return kept;
}

void LibraryService::RecordRead(const ReadSource& source, const Catalogue& catalogue,
                                std::span<const ListedEntry> listing) {
  Guard([&](DiskLibrary& library) { readId_ = library.RecordRead(source, catalogue, listing); });
  recordedCount_ = catalogue.count;
  recordedRows_.clear();
  for (int row = 1; row <= catalogue.count; ++row) recordedRows_.push_back(row);
}

void LibraryService::RecordFailedRead(const ReadSource& source, const std::string& reason) {
  readId_.reset();
  Guard([&](DiskLibrary& library) { library.RecordFailedRead(source, reason); });
}

void LibraryService::RecordFileComment(int row, const std::string& comment) {
  if (!readId_ || row < 1 || row > static_cast<int>(recordedRows_.size())) return;
  Guard([&](DiskLibrary& library) {
    library.RecordFileComment(*readId_, recordedRows_[row - 1], comment);
  });
}

// Works on the present mapping, so removals add up: with 1, 3, 4 recorded, keeping 1 and 3 leaves
// 1, 4.
void LibraryService::KeepRows(const std::vector<int>& kept) {
  std::vector<int> rows;
  for (int old : kept) {
    if (old >= 1 && old <= static_cast<int>(recordedRows_.size())) {
      rows.push_back(recordedRows_[old - 1]);
    }
  }
  recordedRows_ = std::move(rows);
}

std::optional<std::int64_t> LibraryService::RecordPrint(PrintRecord print) {
  if (!readId_) return std::nullopt;
  // One slot more than the rows, so that row numbers index it directly. With 4 rows recorded and
  // 1, 4 left, rows 2 and 3 are excluded.
  std::vector<bool> kept(recordedCount_ + 1, false);
  for (int row : recordedRows_) kept[row] = true;
  for (int row = 1; row <= recordedCount_; ++row) {
    if (!kept[row]) print.excludedRows.push_back(row);
  }
  std::optional<std::int64_t> printId;
  Guard([&](DiskLibrary& library) { printId = library.RecordPrint(*readId_, print); });
  return printId;
}

void LibraryService::RecordPrintOutcome(std::int64_t printId, PrintOutcome outcome) {
  Guard([&](DiskLibrary& library) { library.RecordPrintOutcome(printId, outcome); });
}

void LibraryService::RecordPrintFault(const PrintFaultRecord& fault) {
  // The qualified name is needed because the member function hides the free one.
  Guard([&](DiskLibrary& library) { quillmark::RecordPrintFault(library.database(), fault); });
}

void LibraryService::RecordDiskComment(int line, const std::string& text) {
  if (!readId_) return;
  Guard([&](DiskLibrary& library) { library.RecordDiskComment(*readId_, line, text); });
}

}  // namespace quillmark
