/*
 * Questions the print server through libcups, with one deadline for the waits on a connection.
 * While libcups waits it calls KeepWaiting once a slice, which ends the wait when the deadline has
 * passed or the interruption check throws. The exception is stored and rethrown after libcups
 * returns, so a request that may wait is followed by ThrowIfInterrupted before its answer is read.
 */
#include "platform/printer/cups_connection.h"

#include <array>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

// How often a wait of libcups comes back to us, to look at the deadline and for a signal.
constexpr double kWaitSliceSeconds = std::chrono::duration<double>(kPrinterWaitSlice).count();

int Milliseconds(std::chrono::milliseconds limit) {
  return static_cast<int>(limit.count());
}

std::vector<std::string> Strings(ipp_attribute_t* attribute) {
  std::vector<std::string> strings;
  // A missing attribute counts as zero values, so it gives an empty list.
  for (int i = 0; i < ippGetCount(attribute); ++i)
    strings.emplace_back(ippGetString(attribute, i, nullptr));
  return strings;
}

}  // namespace

ipp_t* QueueRequest(ipp_op_t operation, const std::string& queue) {
  std::array<char, HTTP_MAX_URI> uri{};
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                   "localhost", ippPort(), "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

CupsConnection::CupsConnection(const PrinterWait& wait) : wait_(wait) {
  // The deadline starts before connecting: if that takes 400 ms, requests have 1100 ms left unless
  // Allow is called again.
  Allow(kCupsQueryTimeout);
  int cancel = 0;
  http_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                           /*blocking=*/1, Milliseconds(kCupsQueryTimeout), &cancel));
  // libcups keeps this pointer for its callbacks, so the object must stay at one address.
  if (http_) httpSetTimeout(http_.get(), kWaitSliceSeconds, &CupsConnection::KeepWaiting, this);
}

void CupsConnection::Allow(std::chrono::milliseconds limit) {
  deadline_ = std::chrono::steady_clock::now() + limit;
}

int CupsConnection::KeepWaiting(http_t*, void* data) {
  auto& connection = *static_cast<CupsConnection*>(data);
  // No exception may unwind through the C frames of libcups; returning 0 makes it give up the
  // wait.
  try {
    connection.wait_.checkInterruption();
  } catch (...) {
    // Thrown on once libcups has let go of the wait (ThrowIfInterrupted).
    connection.interruption_ = std::current_exception();
    return 0;
  }
  return std::chrono::steady_clock::now() < connection.deadline_ ? 1 : 0;
}

void CupsConnection::ThrowIfInterrupted() {
  // The exchange clears the stored exception, so one interruption is thrown once.
  if (interruption_) std::rethrow_exception(std::exchange(interruption_, nullptr));
}

std::optional<std::string> CupsConnection::QueueName(const std::string& queue) {
  if (!queue.empty()) return queue;
  cups_dest_t* dest = cupsGetNamedDest(http_.get(), nullptr, nullptr);
  ThrowIfInterrupted();
  if (!dest) return std::nullopt;
  std::string name = dest->name;
  cupsFreeDests(1, dest);
  return name;
}

IppMessage CupsConnection::Ask(ipp_t* request) {
  // cupsDoRequest frees the request even on failure, so callers must not touch it afterwards.
  IppMessage answer(cupsDoRequest(http_.get(), request, "/"));
  ThrowIfInterrupted();
  return answer;
}

std::optional<CupsQueueState> CupsConnection::QueueState(const std::string& queue) {
  ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                        "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  const IppMessage answer = Ask(request);
  // The success codes run from 0 up to this one; anything higher is an error.
  if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
  ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting =
      ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // Both attributes are required, while absent reasons still give a state.
  if (!state || !accepting) return std::nullopt;
  return CupsQueueState{
      ippGetInteger(state, 0) == IPP_PSTATE_STOPPED, ippGetBoolean(accepting, 0) != 0,
      Strings(ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD))};
}

}  // namespace quillmark
