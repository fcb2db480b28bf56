/*
 * Carries the talk between a process and a decoder it keeps running, over one socket. A request is
 * a single marker byte with three descriptors attached, and the answer is a bare int in the host's
 * byte order, so both ends must be on one machine. Answers carry no number that ties them to a
 * request, so a caller has to take the answer to one request before it sends the next.
 */
#include "platform/disk/image_reader/decoder_requests.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace quillmark {
namespace {

constexpr char kRequest = 'D';
constexpr std::size_t kDescriptors = std::tuple_size_v<DecoderRequest>;

}  // namespace

// The descriptors travel as ancillary data, which a stream socket delivers only beside at least
// one byte of real data, hence the marker. MSG_NOSIGNAL makes a closed peer an error return
// instead of a SIGPIPE.
bool SendDecoderRequest(int socket, int input, int output, int errors) {
  const int fds[kDescriptors] = {input, output, errors};
  char byte = kRequest;
  iovec part{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof fds)] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* rights = CMSG_FIRSTHDR(&message);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof fds);
  std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
  return RetryInterrupted([&] { return ::sendmsg(socket, &message, MSG_NOSIGNAL); }) >= 0;
}

std::optional<DecoderRequest> ReceiveDecoderRequest(int socket) {
  char byte = 0;
  iovec part{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDescriptors)] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t got =
      RetryInterrupted([&] { return ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC); });
  if (got < 0) return std::nullopt;
  DecoderRequest request;
  const cmsghdr* rights = CMSG_FIRSTHDR(&message);
  if (rights != nullptr && rights->cmsg_level == SOL_SOCKET && rights->cmsg_type == SCM_RIGHTS) {
    int fds[kDescriptors];
    // The header's length is taken off first: with 4-byte ints, three descriptors leave 12 bytes,
    // so 12 / 4 = 3.
    const std::size_t count =
        std::min<std::size_t>(kDescriptors, (rights->cmsg_len - CMSG_LEN(0)) / sizeof(int));
    std::memcpy(fds, CMSG_DATA(rights), count * sizeof(int));
    // Descriptors that arrived are already open here, so each gets its owner before the message is
    // judged.
    for (std::size_t i = 0; i < count; ++i) request[i] = HostFd(fds[i]);
  }
  if (got != 1 || byte != kRequest || (message.msg_flags & MSG_CTRUNC) != 0) return std::nullopt;
  for (const HostFd& fd : request) {
    if (!fd) return std::nullopt;
  }
  return request;
}

bool SendDecoderAnswer(int socket, int status) {
  return RetryInterrupted([&] { return ::send(socket, &status, sizeof status, MSG_NOSIGNAL); }) >=
         0;
}

DecoderAnswer ReceiveDecoderAnswer(int socket, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Time left is cut to whole milliseconds, so under one counts as Silent.
    if (left.count() <= 0) return {DecoderAnswer::Kind::Silent};
    pollfd answer{socket, POLLIN, 0};
    const int ready = ::poll(&answer, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return {DecoderAnswer::Kind::Silent};
    int status = 0;
    const ssize_t got =
        ready < 0 ? -1
                  : RetryInterrupted([&] { return ::recv(socket, &status, sizeof status, 0); });
    // A closed peer also wakes poll, and recv then returns 0.
    if (got != sizeof status) return {DecoderAnswer::Kind::Gone};
    return {DecoderAnswer::Kind::Given, status};
  }
}

}  // namespace quillmark
