#pragma once
#include <string>
#include <vector>

#include "records/full_listing.h"

namespace quillmark {

// A disk's full listing with the disk as the command line names it and its volume name
// (CP437).
struct NamedListing {
  std::string disk;
  std::string volume;
  FullListing listing;
};

// RFC 4180 CSV: a header row (disk,directory,name,long_path,size,date,time,attributes), then
// one row per entry of each disk, the fields as quillmark-library exports them.
std::string FullCsv(const std::vector<NamedListing>& disks);

// JSON: {"disks": [{"disk", "volume", "complete", "entries": [{"directory", "name",
// "longPath", "size", "date" (YYYY-MM-DD or null), "time", "attributes"}]}]}.
std::string FullJson(const std::vector<NamedListing>& disks);

}  // namespace quillmark
