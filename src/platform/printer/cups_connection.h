#pragma once
#include <cups/cups.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/printer/cups_queue_status.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// How long the print server is given to answer a question about a queue or a job: a queue on
// a server that cannot be reached, or that does not answer, is not ready, and nobody waits on it.
constexpr std::chrono::milliseconds kCupsQueryTimeout{1500};

struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;
struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};

// One connection to the print server that the user's CUPS settings name (CUPS_SERVER, the
// client.conf files), of which every wait ends by a deadline and between its slices makes the
// interruption check of a printer wait. The connection is made within the query timeout.
//
//   CupsConnection server(wait);
//   if (!server) ...                           // no server answers
//   server.Allow(kCupsQueryTimeout);           // the deadline of what follows
//   IppMessage answer = server.Ask(request);   // nullptr when no answer came
class CupsConnection {
 public:
  explicit CupsConnection(const PrinterWait& wait);
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  explicit operator bool() const { return http_ != nullptr; }
  http_t* get() const { return http_.get(); }

  // The waits from now on end `limit` from now.
  void Allow(std::chrono::milliseconds limit);
  // Throws what the interruption check threw while libcups waited, if it did.
  void ThrowIfInterrupted();

  // The queue `queue` names, or for an empty one the user's default destination (lpoptions,
  // LPDEST, PRINTER, the server's default); nothing when there is no such default.
  std::optional<std::string> QueueName(const std::string& queue);
  // Sends `request` (which it takes) and returns the answer, nullptr when none came in time.
  // Throws ProgramInterrupted when a signal ended the wait.
  IppMessage Ask(ipp_t* request);
  // The state of the queue `queue`; nothing when it is not there or the server does not say.
  std::optional<CupsQueueState> QueueState(const std::string& queue);

 private:
  static int KeepWaiting(http_t* http, void* connection);

  const PrinterWait& wait_;
  std::unique_ptr<http_t, HttpClose> http_;  // its waits call back into this object
  std::chrono::steady_clock::time_point deadline_;
  std::exception_ptr interruption_;
};

// A new request of the operation `operation` about the queue `queue`, naming the queue by its
// IPP address and the user it is asked for; CupsConnection::Ask takes it.
ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue);

}  // namespace quillmark
