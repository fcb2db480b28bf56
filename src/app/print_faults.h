#pragma once

#include "app/app.h"

namespace quillmark {

// Tells the user, in one message, of the print jobs that the spooler of the settings' port
// took and has since ended without printing (aborted or cancelled) or lost with its queue
// (its fate unknown), naming each job, and
// records them in the disk library. Nothing is shown when there are none. Called before the
// next print and at Quit, the moments the user is about to rely on the printer again.
void ReportPrintFaults(App& app);

}  // namespace quillmark
