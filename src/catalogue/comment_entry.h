#pragma once
#include <functional>
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// Told of each comment as its field is accepted: the row (1-254) or the disk comment line
// (1-5), and the comment as the catalogue now holds it.
using CommentAccepted = std::function<void(int number, const std::string& comment)>;

// Enter File Comments: one field of 38 characters per catalogue row, opened with the row's
// comment. A comment of "*" alone ends the walk and leaves that row without a comment.
void EnterFileComments(Console& console, Catalogue& catalogue,
                       const CommentAccepted& accepted = {});

// Enter Disk Comments: the five disk comment lines edited in place on the status panel, each
// first cut to 54 characters, or 42 on label sizes 3 and 4; a line typed with a leading "^"
// is centred.
void EnterDiskComments(Console& console, DiskInfo& disk, const Settings& settings,
                       const CommentAccepted& accepted = {});

// The comment a file keeps when `typed` is typed into its field: what its 38 characters
// hold, and none for the "*" that ends the walk.
std::string TypedFileComment(const std::string& typed);

// The disk comment line kept when `typed` is typed into its field on the stock of `settings`:
// what the field holds (54 characters, 42 on label sizes 3 and 4), a leading "^" centring it.
std::string TypedDiskComment(const std::string& typed, const Settings& settings);

// A line that starts with "^" becomes the rest of it centred in `width` columns by leading
// blanks (half a column rounded to the even side); any other line comes back unchanged.
std::string CentreCaretLine(const std::string& line, int width);

}  // namespace quillmark
