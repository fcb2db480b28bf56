/*
 * Turns the full listings of several disks into one CSV table or one JSON document, each built
 * whole in memory and returned as text. Both take an entry's fields from RowFields and its long
 * path from the entry itself, so the two forms agree on values. The volume name and whether a
 * listing is complete appear in the JSON alone.
 */
#include "batch/full_report.h"

#include "disk_library/library_report.h"
#include "disk_library/library_text.h"

namespace quillmark {

std::string FullCsv(const std::vector<NamedListing>& disks) {
  std::string csv =
      CsvLine({"disk", "directory", "name", "long_path", "size", "date", "time", "attributes"});
  for (const NamedListing& disk : disks) {
    for (const ListedEntry& entry : disk.listing.entries) {
      const ExportRow f = RowFields(entry.row);
      // The fields must keep the order of the header row above.
      csv += CsvLine(
          {disk.disk, f.directory, f.name, entry.longPath, f.size, f.date, f.time, f.attributes});
    }
  }
  return csv;
}

std::string FullJson(const std::vector<NamedListing>& disks) {
  std::string json = "{\"disks\": [";
  for (std::size_t d = 0; d < disks.size(); ++d) {
    const NamedListing& disk = disks[d];
    // The separator goes before each item but the first, so no comma trails, and an empty list
    // still closes properly: no disks give {"disks": []}.
    json += std::string(d == 0 ? "\n  " : ",\n  ") + "{\"disk\": " + JsonString(disk.disk) +
            ", \"volume\": " + JsonString(LibraryText(disk.volume)) +
            ", \"complete\": " + (disk.listing.complete ? "true" : "false") + ", \"entries\": [";
    const std::vector<ListedEntry>& entries = disk.listing.entries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const ExportRow f = RowFields(entries[e].row);
      // The size goes in without quotes, as a JSON number, so its text must be one; an empty date
      // becomes null.
      json += std::string(e == 0 ? "\n    " : ",\n    ") +
              "{\"directory\": " + JsonString(f.directory) + ", \"name\": " + JsonString(f.name) +
              ", \"longPath\": " + JsonString(entries[e].longPath) + ", \"size\": " + f.size +
              ", \"date\": " + (f.date.empty() ? "null" : JsonString(f.date)) +
              ", \"time\": " + JsonString(f.time) +
              ", \"attributes\": " + JsonString(f.attributes) + "}";
    }
    json += "]}";
  }
  return json + "]}\n";
}

}  // namespace quillmark
