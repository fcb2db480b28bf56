#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/disk/dos.h"
#include "platform/disk/dos_record.h"
#include "records/catalogue.h"

namespace quillmark {

// The masks callers pass to ListDirectory.
constexpr int kEveryEntry = kDosAttributeBits;
constexpr int kDirectoriesOnly = kDosDirectory;

// What a listing wrote: the number of rows, and whether DOS could read the whole directory.
struct DirectoryListing {
  int found = 0;
  bool complete = true;
};

// Calls `visit` with each entry of `directory` on `drive` that matches `pattern` ("*.*") and
// passes `mask` (as ListDirectory says), in directory order, as a row with the 12-character
// name, the date and time, the size and the attributes, until `visit` returns false; the disk
// is then asked for nothing more. Returns whether the directory could be read as far as the
// visit went.
bool VisitDirectory(const Drives& drives, char drive, const VolumePath& directory,
                    std::string_view pattern, int mask,
                    const std::function<bool(const FileEntry&)>& visit);

// Lists the entries of `pattern` ("A:\*.*", "A:\SUB\*.*") that pass `mask` into rows[0],
// rows[1], ... in directory order, and returns how many rows were written. An entry passes
// when its attribute byte shares a bit with mask, or when it is a plain file (attribute 0)
// and mask is 63. Each row gets the 12-character name, the date and time, the size and the
// attributes, all as listed; its comment is left alone.
// Entries past the last row are not listed. A directory DOS cannot read (a damaged disk, a
// path it cannot search) ends the listing with the rows found so far, none when it fails at
// once, and the listing is not complete.
DirectoryListing ListDirectory(Dos& dos, const std::string& pattern, std::span<FileEntry> rows,
                               int mask);

}  // namespace quillmark
