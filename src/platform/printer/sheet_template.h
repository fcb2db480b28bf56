#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/printer/render_options.h"

namespace quillmark {

// A sheet of labels for a laser or inkjet printer, as its template file describes it. Lengths
// in inches; cells are counted from 0, left to right along a row and rows top to bottom.
struct SheetTemplate {
  std::string name;
  Paper paper = Paper::Letter;  // Letter or A4
  int stock = 0;                // the label stock 1-6 whose labels the sheet takes
  double labelWidth = 0;
  double labelHeight = 0;
  int columns = 0;
  int rows = 0;
  double left = 0;  // the first cell's top left corner, from the sheet's
  double top = 0;
  double pitchAcross = 0;  // from one cell's left edge to the next one's
  double pitchDown = 0;    // from one row's top edge to the next one's
  double cornerRadius = 0;

  int CellsPerSheet() const { return columns * rows; }
};

// A template read, or what is wrong with it.
struct SheetReading {
  std::optional<SheetTemplate> sheet;
  std::string problem;  // empty when `sheet` holds the template
};

// Reads the text of a template file, lines of "key = value" ('#' starts a comment):
//   name = avery-5196           paper = letter | a4        stock = 1 .. 6
//   label-width = 2.75in        label-height = 70mm        columns = 3     rows = 3
//   first-cell = 0.125in 0.5in  pitch = 2.75in 3in         corner-radius = 0.1in
// Lengths end in "in" or "mm". Every key must be there once, and every cell on the sheet.
SheetReading ReadSheetTemplate(const std::string& text);

// The sizes of the Letter and A4 sheets, in inches.
double PaperWidth(Paper paper);
double PaperHeight(Paper paper);

// The folders templates are looked for in, in order: the user's own
// ($XDG_DATA_HOME/quillmark/sheets, XDG_DATA_HOME defaulting to $HOME/.local/share), then the
// one shipped with the program (<folder of the running program>/../share/quillmark/sheets).
std::vector<std::string> SheetFolders(const std::vector<std::string>& environment);

// The template NAME (the file NAME.sheet) of the first folder that holds it, or what is wrong:
// no such template, a file that cannot be read, a template that is not sound.
SheetReading FindSheetTemplate(const std::string& name, const std::vector<std::string>& folders);

}  // namespace quillmark
