#pragma once
#include <string>
#include <string_view>

#include "labels/label_run.h"

namespace quillmark {

// The pictures of the first label's header: the read date and free bytes over the file count
// and capacity, in a long form and a short one for the narrow stocks 3 and 4.
constexpr std::string_view kAvailPicture = "\\        \\      ##,###,### Avail";
constexpr std::string_view kTotalPicture = "Files: ###      ##,###,### Total";
constexpr std::string_view kShortAvailPicture = "\\      \\ A=#,###,###";
constexpr std::string_view kShortTotalPicture = "F=###    T=#,###,###";

// A date of ten characters with its year cut to two digits: 12/31/1993 gives 12/31/93.
std::string ShortDate(std::string_view date);

// The text behind the blanks that centre it in `width` columns: half the room left, rounded
// to the nearest whole number with halves going to the even one; no blanks when the text is
// as wide as the room or wider.
std::string CentredText(std::string_view text, int width);

// The header of the first label of a copy, for the stock of the run's settings.
void WriteFirstLabelHeader(LabelRun& run);

// The header of every label after the first, with its "Label:" line.
void WriteContinuationHeader(LabelRun& run);

// One disk comment as a framed line of the stock (with its line end); the caller has already
// cut it to the stock's width on the narrow stocks. Its control bytes print as placeholders.
void WriteDiskCommentLine(LabelRun& run, std::string_view comment);

}  // namespace quillmark
