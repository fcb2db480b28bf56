#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "disk_library/sqlite.h"

namespace quillmark {

// What the pages of a disk may offer beside reading: the comment fields and the print button,
// each a form that carries the session's token.
struct PageWrites {
  bool allowed = false;             // not --read-only
  std::string token;                // the session's, for every form
  std::optional<std::string> port;  // where "Print labels" prints; none for no button
};

// The page of disk `diskId`: its identifier, UUID and accession number, where it was read
// from, its reads with what each changed, its catalogue rows with their comments, its disk
// comments, every entry at every level as a tree, its image's checksums and their last
// verification, its events and prints, and the links to its exports and labels. Nothing when
// the library has no such disk. Throws LibraryFault where the file cannot be read.
std::optional<std::string> DiskPage(Database& database, std::int64_t diskId,
                                    const PageWrites& writes);

}  // namespace quillmark
