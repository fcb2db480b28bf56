#pragma once
#include <cstdint>
#include <string>

#include "disk_library/sqlite.h"

namespace quillmark {

// The pages of the whole library, as HTML. Each throws LibraryFault where the file cannot be
// read.

// The collection: how many disks, files, bytes, reads and prints it holds, the disks read
// last, and a search box.
std::string CollectionPage(Database& database);

// The hits of `pattern` (see Search: DOS wildcards over names; else words of names, long
// names, comments and accession numbers, on every read), `perPage` to a page, page `page`
// (1 the first), each with its disk, path, size, date and comment.
std::string SearchPage(Database& database, const std::string& pattern, int page, int perPage);

// Whether the library holds the disk `diskId`.
bool HasDisk(Database& database, std::int64_t diskId);

// Every file found on more than one disk, by its SHA-256, with every place it is.
std::string DuplicatesPage(Database& database);

}  // namespace quillmark
