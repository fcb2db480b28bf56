#include "spool/spool_print.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/machine/host_fd.h"
#include "platform/printer/printer_wait.h"
#include "platform/printer/spool_tool.h"
#include "spool/cups_connection.h"

namespace quillmark {
namespace {

// Asks the queue for a new job of `document`: its id. Throws SpoolRefusal when it refuses.
int CreateJob(CupsConnection& server, const std::string& queue, const SpoolDocument& document) {
  ipp_t* request = QueueRequest(IPP_OP_CREATE_JOB, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               document.title.c_str());
  for (const auto& [name, value] : document.options)
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, name.c_str(), nullptr, value.c_str());
  const IppMessage answer = server.Demand(request);
  ipp_attribute_t* id = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
  if (!id) throw SpoolRefusal{"the server named no job"};
  return ippGetInteger(id, 0);
}

// Sends what `input` holds on as the document being written.
void SendInput(CupsConnection& server, int input) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = RetryInterrupted([&] { return ::read(input, buffer, sizeof buffer); });
    if (got == 0) return;
    if (got < 0) throw SpoolRefusal{std::string("the job cannot be read: ") + std::strerror(errno)};
    server.Allow(kPrinterDeadline);
    if (cupsWriteRequestData(server.get(), buffer, static_cast<std::size_t>(got)) !=
        HTTP_STATUS_CONTINUE)
      throw SpoolRefusal{"the server took no more of the job: " + LastRefusal()};
  }
}

}  // namespace

void PrintDocument(const SpoolDocument& document, int input, std::FILE* named) {
  CupsConnection server(kCupsQueryTimeout);
  const std::string queue = server.QueueName(document.queue);
  server.Allow(kCupsQueryTimeout);
  const int id = CreateJob(server, queue, document);
  server.Allow(kPrinterDeadline);
  if (cupsStartDocument(server.get(), queue.c_str(), id, document.title.c_str(),
                        document.format.c_str(), /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    const std::string reason = LastRefusal();
    cupsCancelJob2(server.get(), queue.c_str(), id, 0);
    throw SpoolRefusal{reason};
  }
  std::fprintf(named, "%s-%d\n", queue.c_str(), id);
  std::fflush(named);
  // Dropping the connection in the middle of the document, as leaving here by a refusal does,
  // ends the job on the server.
  SendInput(server, input);
  server.Allow(kPrinterDeadline);
  if (cupsFinishDocument(server.get(), queue.c_str()) > IPP_STATUS_OK_CONFLICTING)
    throw SpoolRefusal{LastRefusal()};
}

}  // namespace quillmark
