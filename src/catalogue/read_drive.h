#pragma once
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "shell/failure_handler.h"
#include "ui/console.h"

namespace quillmark {

// Read Drive: catalogues the disk in settings.driveLetter, the root and two levels of
// sub-directories, at most 254 entries, then sorts the rows by name. The failure handler is
// armed before the disk-present probe; with no disk in the drive it asks to Continue or
// Abort. Abort throws CommandAbandoned and leaves the catalogue empty, as before any read
// (the disk comments stay). Other failures end the program through the handler.
void ReadDrive(Console& console, Catalogue& catalogue, const Settings& settings, Dos& dos,
               const DosFiles& files, FailureHandler& failures);

// Rewrites row `row` (1-based) as the catalogue shows it: the size right-aligned in 7
// columns (see SizeColumn), "  <DIR>" and a blank date for a directory; for the volume
// label "  <VOL>", a blank date, and the disk's volume name taken from it without its dot.
void FormatEntry(Catalogue& catalogue, int row);

// Sorts rows 1 to count by their padded names as unsigned bytes; rows of equal names keep
// their order.
void SortCatalogue(Catalogue& catalogue);

}  // namespace quillmark
