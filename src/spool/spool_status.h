#pragma once
#include <string>

namespace quillmark {

// The state of the queue `queue` (empty: the default destination), as quillmark-spool's
// status answers it (see platform/printer/spool_tool.h), asked within kCupsQueryTimeout.
// Throws SpoolRefusal when the queue is not there or the server does not say.
std::string StatusAnswer(const std::string& queue);

}  // namespace quillmark
