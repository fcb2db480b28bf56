#pragma once
#include <array>
#include <chrono>
#include <optional>

#include "platform/machine/host_fd.h"

namespace quillmark {

// A quillmark-unpack started with --serve decodes file after file for the process that started
// it, so that a box of containers costs one start of the tool (and one load of libdsk and
// libarchive), not one a file. Its standard input is one end of a socket pair; each request is
// a message carrying three descriptors, the file to decode and the files in memory for the disk
// and for the errors, as the tool run once takes them on its standard input, output and error;
// each answer is the wait status of the run, as the run once would end. The decoder ends when
// the other end is closed.

// The descriptors of one request: the file, the disk written, the errors written.
using DecoderRequest = std::array<HostFd, 3>;

// Sends a request; false when the decoder has gone.
bool SendDecoderRequest(int socket, int input, int output, int errors);
// The next request; nothing when the other end has closed (or sent something else).
std::optional<DecoderRequest> ReceiveDecoderRequest(int socket);

// Sends the answer to a request; false when the other end has gone.
bool SendDecoderAnswer(int socket, int status);
// The answer to the request sent last, waited for up to `wait`.
struct DecoderAnswer {
  enum class Kind { Given, Gone, Silent } kind;  // Gone: the decoder ended first
  int status = 0;
};
DecoderAnswer ReceiveDecoderAnswer(int socket, std::chrono::milliseconds wait);

}  // namespace quillmark
