/*
 * Applies the user's label choices to a disk just read and keeps the library in step with the
 * catalogue. PrepareLabels sets the volume, records the read, takes out the excluded files and
 * then types the comments. The order matters: the read is recorded with its final volume and
 * before rows go, and file comments are recorded by row number, which is the number after the
 * exclusion.
 */
#include "batch/disk_labelling.h"

#include "catalogue/comment_entry.h"
#include "catalogue/read_drive.h"
#include "catalogue/view_files.h"
#include "platform/disk/dos_wildcard.h"
#include "platform/text/blanks.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

void Exclude(Catalogue& catalogue, const std::vector<std::string>& patterns,
             LibraryService& library) {
  std::vector<std::string> slots;
  for (const std::string& pattern : patterns) slots.push_back(WildcardSlot(DosUpper(pattern)));
  std::vector<bool> marks(catalogue.count);
  for (int row = 1; row <= catalogue.count; ++row) {
    const std::string name = WithoutTrailingBlanks(catalogue.row(row).name);
    for (const std::string& slot : slots)
      marks[row - 1] = marks[row - 1] || MatchesWildcardSlot(slot, name);
  }
  // KeptRows works from the catalogue before and after, so the copy has to be made ahead of
  // RemoveMarked.
  const Catalogue before = catalogue;
  RemoveMarked(catalogue, marks);
  library.KeepRows(KeptRows(before, catalogue));
}

// Whether catalogue row `entry` is the file `target` names: NAME.EXT in any directory, or
// DIR\NAME.EXT (either separator) in that one.
bool IsFile(const FileEntry& entry, const std::string& target) {
  std::string wanted = DosUpper(target);
  std::replace(wanted.begin(), wanted.end(), '/', '\\');
  const std::string name = WithoutTrailingBlanks(entry.name);
  if (wanted.find('\\') == std::string::npos) return wanted == name;
  // The target sub/readme.txt has become SUB\README.TXT by now and matches README.TXT in directory
  // SUB.
  return wanted == (entry.directory.empty() ? name : entry.directory + "\\" + name);
}

// Types one row's comment into its line or its files; false when it names neither.
bool TypeComment(Catalogue& catalogue, const Settings& settings, const CommentRow& row,
                 LibraryService& library) {
  const std::optional<CommentTarget> target = CommentTargetOf(row.target);
  if (!target) return false;
  if (target->line != 0) {
    std::string& text = catalogue.disk.diskComments[target->line - 1];
    text = TypedDiskComment(row.comment, settings);
    library.RecordDiskComment(target->line, text);
    return true;
  }
  // A bare name can stand in several directories, so the search goes on after a hit and each match
  // gets the comment.
  bool found = false;
  for (int number = 1; number <= catalogue.count; ++number) {
    FileEntry& entry = catalogue.row(number);
    if (!IsFile(entry, target->file)) continue;
    entry.comment = TypedFileComment(row.comment);
    library.RecordFileComment(number, entry.comment);
    found = true;
  }
  return found;
}

}  // namespace

std::vector<std::string> PrepareLabels(DiskRead& read, const std::string& disk,
                                       const Settings& settings, const LabelChoices& choices,
                                       LibraryService& library) {
  Catalogue& catalogue = read.catalogue;
  // With the prompt set and no volume given, the disk's own volume passes through VolumeAsTyped as
  // well.
  if (choices.volume || settings.volumePrompt) {
    catalogue.disk.volume = VolumeAsTyped(choices.volume.value_or(catalogue.disk.volume));
  }
  library.RecordRead(read.source, catalogue, read.listing.entries);
  if (!choices.excluded.empty()) Exclude(catalogue, choices.excluded, library);
  for (std::size_t line = 0; line < choices.diskComments.size(); ++line) {
    CommentRow row{disk, std::to_string(line + 1), choices.diskComments[line]};
    TypeComment(catalogue, settings, row, library);
  }
  std::vector<std::string> unknown;
  // These rows come after the disk comments, so a row for the same line replaces its text.
  for (const CommentRow& row : choices.commentRows) {
    // The disk test comes first: a row for another disk is neither typed nor reported as unknown.
    if (IsForDisk(row, disk) && !TypeComment(catalogue, settings, row, library)) {
      unknown.push_back(row.target);
    }
  }
  return unknown;
}

}  // namespace quillmark
