#pragma once

#include "app/app.h"

namespace quillmark {

// Opens the printer channel on the settings' port, with the given output buffer. Throws
// Failure 68 for a port other than 1 and 2.
void OpenPrinterChannel(App& app, std::size_t bufferSize = PrinterChannel::kDefaultBufferSize);

// Sends condensed off, subscript off and reset, with nothing after them, and closes the
// channel: what the printer gets before the program lets go of its port.
void SendClosingCodes(App& app);

}  // namespace quillmark
