#pragma once
#include "records/catalogue.h"
#include "ui/console.h"

namespace quillmark {

// View files: lists the catalogue and removes the rows the user marks with the space bar,
// comments and all, so that they stay off the labels. Before any disk has been read it only
// says so and waits for a key.
void ViewFiles(Console& console, Catalogue& catalogue);

}  // namespace quillmark
