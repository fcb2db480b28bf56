#pragma once
#include <vector>

#include "records/catalogue.h"
#include "ui/console.h"

namespace quillmark {

// View files: lists the catalogue and removes the rows the user marks with the space bar,
// comments and all, so that they stay off the labels. Before any disk has been read it only
// says so and waits for a key.
void ViewFiles(Console& console, Catalogue& catalogue);

// Takes out the rows whose mark is set (marks[0] for row 1), the rows after each moving up
// with their comments; the rows freed at the end are left empty.
void RemoveMarked(Catalogue& catalogue, const std::vector<bool>& marks);

}  // namespace quillmark
