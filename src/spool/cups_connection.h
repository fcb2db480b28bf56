#pragma once
#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace quillmark {

struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;
struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};

// What the print server refused, or that it did not answer: the tool's reason for failing.
struct SpoolRefusal {
  std::string reason;
};

// One connection to the print server that the user's CUPS settings name (CUPS_SERVER, the
// client.conf files), of which every wait ends by a deadline. The connection is made within
// the limit it is given, which is the deadline of what follows too until Allow sets another.
//
//   CupsConnection server(kCupsQueryTimeout);  // throws SpoolRefusal when no server answers
//   server.Allow(kPrinterDeadline);            // the deadline of what follows
//   IppMessage answer = server.Ask(request);   // nullptr when no answer came
class CupsConnection {
 public:
  explicit CupsConnection(std::chrono::milliseconds limit);
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  http_t* get() const { return http_.get(); }

  // The waits from now on end `limit` from now.
  void Allow(std::chrono::milliseconds limit);

  // The queue `queue` names, or for an empty one the user's default destination (lpoptions,
  // LPDEST, PRINTER, the server's default). Throws SpoolRefusal when there is no such default.
  std::string QueueName(const std::string& queue);
  // Sends `request` (which it takes) and returns the answer, nullptr when none came in time.
  IppMessage Ask(ipp_t* request);
  // As Ask, and throws SpoolRefusal, with the server's reason, when the server refused the
  // request or did not answer.
  IppMessage Demand(ipp_t* request);

 private:
  static int KeepWaiting(http_t* http, void* connection);

  std::unique_ptr<http_t, HttpClose> http_;  // its waits call back into this object
  std::chrono::steady_clock::time_point deadline_;
};

// A new request of the operation `operation` about the queue `queue`, naming the queue by its
// IPP address and the user it is asked for; CupsConnection::Ask takes it.
ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue);

// The reason the last request of this thread failed, as the server or libcups gave it.
std::string LastRefusal();

}  // namespace quillmark
