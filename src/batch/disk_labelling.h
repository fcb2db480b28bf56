#pragma once
#include <optional>
#include <string>
#include <vector>

#include "batch/comment_rows.h"
#include "batch/disk_reading.h"
#include "disk_library/library_service.h"
#include "records/settings.h"

namespace quillmark {

// What a tool does to each disk between reading and printing it, as a user would do it in the
// program after Read Drive. Texts are CP437.
struct LabelChoices {
  std::optional<std::string> volume;      // the answer to the volume prompt
  std::vector<std::string> diskComments;  // up to five lines as typed, for every disk
  std::vector<CommentRow> commentRows;    // the comments file's rows, for the disks they name
  std::vector<std::string> excluded;      // DOS wildcards of the names left off the labels
};

// Takes a read disk, named `disk` on the command line, up to its labels: the volume prompt
// answered (with `choices.volume`, or Enter on the name shown, when a volume is given or the
// settings ask for it), the read recorded in `library`, the rows the wildcards match excluded
// as View files excludes them, the disk comment lines and then the rows' comments typed
// (TypedDiskComment, TypedFileComment), each recorded as it is. Returns the targets of the
// rows for this disk that name neither a comment line nor a file of it.
std::vector<std::string> PrepareLabels(DiskRead& read, const std::string& disk,
                                       const Settings& settings, const LabelChoices& choices,
                                       LibraryService& library);

}  // namespace quillmark
