#pragma once
#include <string>

#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"
#include "platform/machine/machine.h"
#include "records/catalogue.h"

namespace quillmark {

// Catalogues the disk in `drive` ("A"): the root and two levels of sub-directories, at most
// 254 entries, each row formatted (see FormatEntry), the volume name taken from the label,
// the read dated `today`, and the rows sorted by name. The disk comments are left empty.
// Every step that touches the disk runs through `failures`, which decides whether a failing
// step is skipped, retried or ends the read; a disk that stops being ready is opened afresh
// for the retry.
Catalogue ReadCatalogue(Dos& dos, const DosFiles& files, const std::string& drive,
                        CalendarDate today, FailureGuard& failures);

// Rewrites row `row` (1-based) as the catalogue shows it: the size right-aligned in 7
// columns (see SizeColumn), "  <DIR>" and a blank date for a directory; for the volume
// label "  <VOL>", a blank date, and the disk's volume name taken from it without its dot.
void FormatEntry(Catalogue& catalogue, int row);

// Sorts rows 1 to count by their padded names as unsigned bytes; rows of equal names keep
// their order.
void SortCatalogue(Catalogue& catalogue);

}  // namespace quillmark
