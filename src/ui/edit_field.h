#pragma once
#include <string>

#include "ui/colours.h"
#include "ui/console.h"

namespace quillmark {

// Reads one line of text inside the field ► ◄ that follows the prompt on `row`. Column 0
// centres prompt and field on column 40. A positive width opens the field empty (value is
// ignored); a negative width -w opens it showing the first w characters of value with the
// cursor after them. Esc empties the field; Enter returns the text. A paste is typed at the
// cursor when all of it fits, and refused whole otherwise. The console colour stays at
// colours and the cursor is off afterwards.
std::string EditField(Console& console, int row, int column, int width, Colours colours,
                      const std::string& prompt, const std::string& value);

}  // namespace quillmark
