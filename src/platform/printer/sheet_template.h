#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/render_options.h"

namespace quillmark {

// What a template's paper is: a sheet of labels for a laser or inkjet printer, a roll of
// die-cut labels for a thermal label printer (each label a page of its own), or a continuous
// tape that the printer cuts as long as the label it prints.
enum class PaperKind { Sheet, Roll, Tape };

// A sheet or roll of labels, as its template describes it. Lengths in inches; cells are
// counted from 0, left to right along a row and rows top to bottom. A roll or tape holds one
// cell a page, the page as the label leaves the printer (its width across the print head).
struct SheetTemplate {
  std::string name;
  std::string paperName;  // "letter", "a4", "roll", "tape", or the paper a gLabels template names
  PaperKind kind = PaperKind::Sheet;
  double paperWidth = 0;
  double paperHeight = 0;   // a tape's: that of the label laid out (ForStock)
  std::vector<int> stocks;  // the label stocks 1-6 it takes, the first taken unless one is named
  int stock = 0;            // the stock laid out
  bool turned = false;      // the stock's label stands a quarter turn clockwise on the page
  double labelWidth = 0;
  double labelHeight = 0;
  int columns = 0;
  int rows = 0;
  double left = 0;  // the first cell's top left corner, from the sheet's
  double top = 0;
  double pitchAcross = 0;  // from one cell's left edge to the next one's
  double pitchDown = 0;    // from one row's top edge to the next one's
  double cornerRadius = 0;
  int resolution = 0;  // dots per inch of the thermal printers a roll is for; 0 for a sheet
  // What of a roll's label its printers cannot print, along each edge of the page.
  double marginTop = 0;
  double marginRight = 0;
  double marginBottom = 0;
  double marginLeft = 0;
  double fit = 1;           // a roll's label drawn this much smaller to stay inside them (ForStock)
  std::string source;       // where it was read: a .sheet file, or a gLabels file
  std::string description;  // what its maker calls the labels ("Diskette Labels"); may be empty

  int CellsPerSheet() const { return columns * rows; }
  bool Takes(int s) const;
};

// A template read, or what is wrong with it.
struct SheetReading {
  std::optional<SheetTemplate> sheet;
  std::string problem;   // empty when `sheet` holds the template
  bool missing = false;  // no folder holds a template of the name
};

// The size of a label of `stock` 1-6 in inches, as it is printed: width along the print line.
struct StockLabel {
  double width;
  double height;
};
StockLabel StockLabelSize(int stock);

// Whether a label of `width` x `height` inches holds a label of `stock`, as it stands or
// turned a quarter ("turned"); nothing when it holds it neither way.
std::optional<bool> StockFits(int stock, double width, double height);

// The template laid out for the labels of `stock` when it takes them (else its first stock):
// the stock chosen, turned when its label stands across the page, a tape cut to its length, and
// a roll's label drawn as much smaller as keeps it inside the margins its printers cannot print.
SheetTemplate ForStock(const SheetTemplate& sheet, int stock);

// Reads the text of a template file, lines of "key = value" ('#' starts a comment):
//   name = avery-5196           paper = letter | a4        stock = 3
//   label-width = 2.75in        label-height = 70mm        columns = 3     rows = 3
//   first-cell = 0.125in 0.5in  pitch = 2.75in 3in         corner-radius = 0.1in
// Lengths end in "in" or "mm". Every key must be there once, and every cell on the sheet.
// A roll of thermal labels ("paper = roll") or a continuous tape ("paper = tape") has no
// cells, columns, rows or pitch: it names the stocks it takes ("stock = 1 2 4"; each must fit
// the label, turned or not), the label as the printer feeds it (a tape's width alone), and
// "resolution = 203" or 300, the dots per inch of its printers; "margins = TOP RIGHT BOTTOM
// LEFT", what of the label its printers cannot print (as its driver's PPD gives it), may follow.
SheetReading ReadSheetTemplate(const std::string& text);

// What keeps the cells of a sheet from standing side by side on its paper, or nothing; lengths
// may be `slack` inches out, the rounding of the figures they were made from.
std::string SheetGeometryProblem(const SheetTemplate& sheet, double slack = 0.005);

// The sizes of the Letter and A4 sheets, in inches.
double PaperWidth(Paper paper);
double PaperHeight(Paper paper);

// The folders templates are looked for in, in order: the user's own
// ($XDG_DATA_HOME/quillmark/sheets, XDG_DATA_HOME defaulting to $HOME/.local/share), then the
// one shipped with the program (<folder of the running program>/../share/quillmark/sheets).
std::vector<std::string> SheetFolders(const std::vector<std::string>& environment);

// The name a template is found by: lower case, blanks as '-' ("Avery 5196" is avery-5196).
std::string SheetKey(std::string_view name);

// The template NAME (the file NAME.sheet, NAME as SheetKey spells it) of the first folder
// that holds it, or what is wrong: no such template, a file that cannot be read, a template
// that is not sound.
SheetReading FindSheetTemplate(const std::string& name, const std::vector<std::string>& folders);

// Every template of the folders, the first of a name winning; those that are not sound left
// out.
std::vector<SheetTemplate> SheetTemplatesIn(const std::vector<std::string>& folders);

// The media a print queue is asked for to print the template's page, as a PWG name:
// "na_letter_8.5x11in", "iso_a4_210x297mm", or one that says its size
// ("oe_dymo-30258_2.125x2.75in").
std::string MediaName(const std::string& name, double width, double height);

}  // namespace quillmark
