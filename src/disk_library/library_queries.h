#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk_library/disk_library.h"
#include "records/catalogue.h"

namespace quillmark {

// What the library holds, read back for quillmark-library. Texts come back as the library
// holds them (UTF-8), but in a RecordedRead's catalogue, which holds CP437 as every catalogue
// does. Each throws LibraryFault where the file cannot be read.

// Of the reads of a disk, the one the commands take: its newest complete read, and its newest
// read only where none is complete, so that a partial read never takes the place of a
// complete one. A read is partial when some directory of the disk could not be listed.
enum class ReadChoice { CompleteFirst, Newest };

struct DiskSummary {
  std::int64_t id = 0;
  std::string uuid;
  std::string accession;  // empty where none was given
  std::string volume;
  std::optional<std::uint32_t> serial;
  std::int64_t entries = 0;  // in its read, as ReadChoice::CompleteFirst takes it
  std::int64_t reads = 0;    // complete and partial
  std::string lastRead;      // when that read was, as LibraryTimestamp writes it
  bool complete = true;      // whether that read is
  bool unread = false;       // whether every read of it failed
};

// Every disk, the one whose read was taken last first.
std::vector<DiskSummary> ListDisks(Database& database);

// The disks DISK names: its id as `list` shows it, its UUID, its accession number, the path
// of an image it was read from (as given then, or that path made absolute), its serial
// number ("1234-ABCD" or "1234ABCD", any case), or its volume name (any case). Several disks
// may share a name.
std::vector<std::int64_t> FindDisks(Database& database, const std::string& disk);

struct RecordedRead {
  std::int64_t id = 0;
  std::int64_t diskId = 0;
  std::string uuid;
  std::string accession;
  ReadSource source;
  Catalogue catalogue;  // complete as the read was
  // Every entry of the disk at every level, where the read listed them (reads recorded
  // before the library kept them hold only the catalogue).
  std::vector<ListedEntry> listing;
  std::string failure;  // why the disk could not be read at all; empty for a read one
  // The checksums of this read's image, by algorithm (see FixityRows); empty where none.
  std::vector<std::pair<std::string, std::string>> imageFixity;
  // Where a comment of the catalogue was typed on another read of the disk: the time of that
  // read, for each row (at row - 1) and each disk comment line; empty where it was typed on
  // this one, or where there is none.
  std::vector<std::string> commentFrom;
  std::array<std::string, 5> diskCommentFrom;
  // The time of a read newer than this one, partial, that CompleteFirst passed over.
  std::optional<std::string> newerPartial;
};

// The read of a disk `choice` takes, its rows and comments as they were last accepted. A row
// or disk comment line left empty on it takes the comment typed last for the same file (same
// directory and name) or line on any other read of the disk, and says which in commentFrom
// or diskCommentFrom: a disk read again keeps every comment typed on it.
RecordedRead ReadOfDisk(Database& database, std::int64_t diskId,
                        ReadChoice choice = ReadChoice::CompleteFirst);

// How often the labels of a disk were printed, and when last: prints abandoned or failed do
// not count.
struct PrintCount {
  std::int64_t printed = 0;
  std::string last;  // as LibraryTimestamp writes it; empty when never
};
PrintCount PrintsOfDisk(Database& database, std::int64_t diskId);

// What a hit is: a file, a disk comment line, or a disk's accession number.
enum class HitKind { File, DiskComment, Accession };

struct SearchHit {
  HitKind kind = HitKind::File;
  std::int64_t diskId = 0;
  std::string volume;
  std::string target;     // where the disk was last read from
  std::string name;       // the file's name, without padding; empty for any other hit
  std::string text;       // the file's comment, the disk comment line, the accession number
  std::string directory;  // the file's directory, "" in the root or for a disk comment line
};

// The files, comments and accession numbers of every read that PATTERN finds, each file and
// text once a disk, at every level the reads listed: a pattern with * or ? is a DOS wildcard
// over file names (README.*, *.TXT); any other is words, every one of which a name, a long
// name, a file comment or a disk comment line must hold (a word matches the start of a
// word), or a disk's accession number (any case) must equal whole.
std::vector<SearchHit> Search(Database& database, const std::string& pattern);

// Removes a disk and every read of it; its events stay, the forget among them.
void ForgetDisk(Database& database, std::int64_t diskId, const std::string& program);

// Gives a disk its accession number (none where empty), recorded as an event.
void SetAccession(Database& database, std::int64_t diskId, const std::string& accession,
                  const std::string& program);

// The image checksums of the newest read of a disk that has them, by algorithm (see
// FixityRows), and where that read took the image from; of those, a read from `path` (as
// FindDisks takes a path) first. Nothing where no read has any.
struct StoredFixity {
  std::int64_t readId = 0;
  std::string target;
  std::vector<std::pair<std::string, std::string>> digests;
};
std::optional<StoredFixity> FixityOfDisk(Database& database, std::int64_t diskId,
                                         const std::string& path = {});

// The algorithms whose checksums differ between what was recorded and what is read now, in
// the order recorded; an algorithm missing now counts as differing.
std::vector<std::string> ChangedChecksums(
    const std::vector<std::pair<std::string, std::string>>& recorded,
    const std::vector<std::pair<std::string, std::string>>& now);

// A file found on more than one disk, by the SHA-256 of its bytes: one place it is.
struct DuplicatePlace {
  std::string sha256;
  std::int64_t size = 0;
  std::int64_t diskId = 0;
  std::string volume;
  std::string directory, name;  // as the library holds them (UTF-8)
  std::string target;           // where that disk was read from
};
// Every place of every file whose checksum is on more than one disk, by checksum and then by
// disk, each place once a disk.
std::vector<DuplicatePlace> Duplicates(Database& database);

// One read of a disk and what it found changed since the read before it (of those not
// failed): the files (by DOS path) added, removed, and changed (in size, date, time or
// checksum). A read that listed every level is compared by its listing, any other by its
// catalogue rows.
struct ReadChanges {
  std::int64_t readId = 0;
  std::string readAt;
  std::string outcome;  // complete, partial, failed
  std::vector<std::string> added, removed, changed;
};
std::vector<ReadChanges> ReadHistory(Database& database, std::int64_t diskId);

struct LoggedEvent {
  std::int64_t id = 0;
  std::optional<std::int64_t> diskId;
  std::string at, type, program, outcome, detail;
};

// The event log, oldest first: every event, or those of one disk.
std::vector<LoggedEvent> Events(Database& database, std::optional<std::int64_t> diskId);

// A serial number as DOS shows it: "1234-ABCD".
std::string SerialText(std::uint32_t serial);

}  // namespace quillmark
