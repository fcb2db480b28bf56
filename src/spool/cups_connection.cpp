/*
 * Builds IPP requests and exchanges them with the print server over one libcups connection. The
 * constructor sets a deadline and connects; after that libcups calls KeepWaiting whenever a wait
 * slice runs out, which checks the clock against the deadline Allow last set. Demand builds on Ask
 * and turns a failure into a SpoolRefusal worded by LastRefusal.
 */
#include "spool/cups_connection.h"

#include <array>

#include "platform/printer/printer_wait.h"

namespace quillmark {
namespace {

// How often a wait of libcups comes back to us, to look at the deadline.
constexpr double kWaitSliceSeconds = std::chrono::duration<double>(kPrinterWaitSlice).count();

}  // namespace

ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue) {
  std::array<char, HTTP_MAX_URI> uri{};
  // Characters a URI cannot hold, such as a space in the queue's name, are percent-encoded here.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                   "localhost", ippPort(), "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

std::string LastRefusal() {
  const char* reason = cupsLastErrorString();
  return reason && *reason ? reason : ippErrorString(cupsLastError());
}

CupsConnection::CupsConnection(std::chrono::milliseconds limit) {
  Allow(limit);
  int cancel = 0;
  http_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                           /*blocking=*/1, static_cast<int>(limit.count()), &cancel));
  if (!http_) throw SpoolRefusal{std::string("no print server answers at ") + cupsServer()};
  // libcups keeps this pointer for its callback, so the object must stay at its address while the
  // connection is open.
  httpSetTimeout(http_.get(), kWaitSliceSeconds, &CupsConnection::KeepWaiting, this);
}

void CupsConnection::Allow(std::chrono::milliseconds limit) {
  deadline_ = std::chrono::steady_clock::now() + limit;
}

int CupsConnection::KeepWaiting(http_t*, void* data) {
  const auto& connection = *static_cast<const CupsConnection*>(data);
  // 1 lets libcups wait another slice, 0 makes it give up.
  return std::chrono::steady_clock::now() < connection.deadline_ ? 1 : 0;
}

std::string CupsConnection::QueueName(const std::string& queue) {
  if (!queue.empty()) return queue;
  cups_dest_t* dest = cupsGetNamedDest(http_.get(), nullptr, nullptr);
  if (!dest) throw SpoolRefusal{"no default destination"};
  // Copied first, because cupsFreeDests frees the name along with the destination.
  std::string name = dest->name;
  cupsFreeDests(1, dest);
  return name;
}

IppMessage CupsConnection::Ask(ipp_t* request) {
  // cupsDoRequest frees the request even when it fails, so the caller must not use it again.
  return IppMessage(cupsDoRequest(http_.get(), request, "/"));
}

IppMessage CupsConnection::Demand(ipp_t* request) {
  IppMessage answer = Ask(request);
  // Codes up to this one are IPP's successes, including an answer that ignored or substituted some
  // attributes.
  if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING)
    throw SpoolRefusal{LastRefusal()};
  return answer;
}

}  // namespace quillmark
