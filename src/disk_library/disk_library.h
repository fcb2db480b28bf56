#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "disk_library/sqlite.h"
#include "platform/disk/digests.h"
#include "records/catalogue.h"
#include "records/full_listing.h"

namespace quillmark {

// Where a read disk came from, beside what its catalogue holds.
struct ReadSource {
  std::string readAt;  // when, in UTC: "2026-12-21T01:40:00Z"
  char drive = 'A';
  std::string target;                   // what the drive is on the host: image, device, directory
  std::optional<std::uint32_t> serial;  // the FAT volume serial number, where there is one
  std::string program = "quillmark";    // who read it: "quillmark", "quillmark-label", ...
  std::optional<ImageDigests> image = std::nullopt;  // its image file's checksums, where hashed
};

// What became of a disk, as the library's event log names it.
enum class EventType { Read, FixityMade, FixityVerified, Comment, Print, Export, Forget };

// The word the library keeps for an event: "read", "fixity made", ... "forget".
const char* EventWord(EventType type);

// One entry of the event log: what happened to which disk (and read), when, by which
// program, how it ended ("complete", "partial", "failed", "same", "printed", ...), and the
// details in words.
struct EventRecord {
  std::optional<std::int64_t> diskId;
  std::optional<std::int64_t> readId;
  EventType type = EventType::Read;
  std::string program;
  std::string outcome;
  std::string detail;
};

// How a Print Label ended: its labels sent, given up before a byte was sent (Abort at
// "Printer not ready!"), or stopped by a printer that failed on the way.
enum class PrintOutcome { Printed, Abandoned, Failed };

// The word the library keeps for an outcome: "printed", "abandoned", "failed".
const char* OutcomeWord(PrintOutcome outcome);

// The settings of one Print Label, how it ended, and the rows of the read that View files
// left off it.
struct PrintRecord {
  std::string printedAt;  // as LibraryTimestamp writes it
  std::string configName;
  int stock = 1;  // the label size, 1-6
  int format = 1;
  int copies = 1;
  std::string portTarget;
  std::vector<int> excludedRows;
  PrintOutcome outcome = PrintOutcome::Printed;
};

// The disk library file: every disk read with its rows and comments. Each Record is one
// transaction; each throws LibraryFault where the file cannot be written.
class DiskLibrary {
 public:
  enum class Access { CreateAndWrite, ReadExisting };

  // Opens the library at `path` through `sqlite`, brought to the newest schema. CreateAndWrite
  // makes the file (mode 0600) and its folder where they are missing. Throws LibraryFault.
  DiskLibrary(SqliteApi& sqlite, const std::string& path, Access access);

  // Records a read of the disk `catalogue` holds under the disk it is, recognised by its
  // serial number and volume name, else by its listing, as complete or partial as the
  // catalogue is, with every entry of `listing` (the disk's every level, where it was
  // listed) and the read in the event log, its target made absolute, and the image's
  // checksums where the source has them; returns the new read's id.
  std::int64_t RecordRead(const ReadSource& source, const Catalogue& catalogue,
                          std::span<const ListedEntry> listing = {});
  // Records a disk that could not be read at all, and why, with the image's checksums where
  // the source has them, under the disk last failed at the same target, else as a disk of
  // its own; returns the read's id.
  std::int64_t RecordFailedRead(const ReadSource& source, const std::string& reason);
  // The checksums of a recorded read: of its image (where it is a file) and of each file of
  // every level it listed, matched to its listed entry by its DOS path; a "fixity made"
  // event by `program`.
  void RecordFixity(std::int64_t readId, const std::optional<ImageDigests>& image,
                    std::span<const FileDigests> files, const std::string& program);
  // Adds an entry to the event log, at this moment.
  void RecordEvent(const EventRecord& event);
  // The comment of row `row` (1-254) of a recorded read, as accepted.
  void RecordFileComment(std::int64_t readId, int row, const std::string& comment);
  // Disk comment line `line` (1-5) of a recorded read, as accepted.
  void RecordDiskComment(std::int64_t readId, int line, const std::string& text);
  // A print of the labels of a recorded read; returns the print's id.
  std::int64_t RecordPrint(std::int64_t readId, const PrintRecord& print);
  // How a recorded print ended after all, once the printer has had the whole job.
  void RecordPrintOutcome(std::int64_t printId, PrintOutcome outcome);

  Database& database() { return database_; }

 private:
  std::int64_t DiskOf(const ReadSource& source, const Catalogue& catalogue);
  // The checksums of the source's image, where it has them, and their "fixity made" event.
  void RecordSourceFixity(std::int64_t diskId, std::int64_t readId, const ReadSource& source);

  Database database_;
};

// The image checksums as the library keeps them, by algorithm: "md5", "sha1", "sha256" of
// the file, and "decoded md5" ... of the sector image a container decodes to.
std::vector<std::pair<std::string, std::string>> FixityRows(
    const std::optional<ImageDigests>& image);

// Whether `file` is the library file at `library` or one SQLite keeps beside it (its log, its
// index of the log, its journal), by any name: writing over it would lose the library.
bool IsLibraryFile(const std::string& library, const std::string& file);

// A moment as the library writes it, in UTC: "2026-12-21T01:40:00Z".
std::string LibraryTimestamp(std::chrono::system_clock::time_point moment);

// A fingerprint of a disk's listing (names, sizes, dates, times, attributes) that tells a
// disk without a serial number from another: 16 hex digits.
std::string ListingFingerprint(const Catalogue& catalogue);

}  // namespace quillmark
