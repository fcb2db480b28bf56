#pragma once
#include <functional>
#include <string>

#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"
#include "platform/machine/machine.h"
#include "records/catalogue.h"

namespace quillmark {

// What a read of a disk reads with: the drives' services, the policy for a step that fails,
// and the date the read is given (the caller's clock: the read itself looks at none).
struct DiskReading {
  Dos& dos;
  const DosFiles& files;
  FailureGuard& failures;
  CalendarDate today;
};

// Catalogues the disk in `drive` ('A'): the root and two levels of sub-directories, at most
// 254 entries, no date kept for directories and the label, the volume name taken from the
// label (see VolumeName), the read dated `reading.today`, each row with the directory it was
// listed in, and the rows sorted by name. The disk comments are left empty. A directory that
// cannot be listed counts as empty, and the catalogue is then not complete.
// Every step that touches the disk runs through `reading.failures`, which decides whether a
// failing step is skipped, retried or ends the read; a disk that stops being ready is opened
// afresh for the retry.
Catalogue ReadCatalogue(const DiskReading& reading, char drive);

// The same read with its rows in the order they were collected: ReadCatalogue without the
// sort, for a caller that has something to do (and show) before sorting.
Catalogue CollectCatalogue(const DiskReading& reading, char drive);

// The read's failures as the program treats them when nobody is there to ask (the tools):
// a missing file skips its step, as it does in the program (the read probes for a file no
// disk holds); any other failure ends the read, as answering Abort to a missing disk would.
class UnattendedGuard : public FailureGuard {
 public:
  void Run(const std::function<void()>& step) override;
};

// The disk's volume name as its label row gives it: the name without its dot, trimmed.
std::string VolumeName(const FileEntry& label);

// Sorts rows 1 to count by their padded names as unsigned bytes; rows of equal names keep
// their order.
void SortCatalogue(Catalogue& catalogue);

}  // namespace quillmark
