#include "platform/printer/cups_printer_target.h"

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// The name a queue shows for a job of labels: the disk's name, or what the job is.
std::string JobTitle(const std::string& title) {
  return title.empty() ? "Quillmark labels" : Cp437ToUtf8(title);
}

// Asks the queue for a new job named `title` with the options of `document`: its id, or
// nothing when the queue refuses it or the server does not answer.
std::optional<int> CreateJob(CupsConnection& server, const std::string& queue,
                             const std::string& title, const CupsDocument& document) {
  ipp_t* request = QueueRequest(IPP_OP_CREATE_JOB, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  for (const auto& [name, value] : document.options)
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, name.c_str(), nullptr, value.c_str());
  const IppMessage answer = server.Ask(request);
  if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
  ipp_attribute_t* id = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
  if (!id) return std::nullopt;
  return ippGetInteger(id, 0);
}

// The state of a job the queue took; nothing when the server does not say.
std::optional<ipp_jstate_t> JobState(CupsConnection& server, const std::string& queue, int id) {
  ipp_t* request = QueueRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  server.Allow(kCupsQueryTimeout);
  const IppMessage answer = server.Ask(request);
  ipp_attribute_t* state =
      answer ? ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM) : nullptr;
  if (!state) return std::nullopt;
  return static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
}

}  // namespace

CupsPrinterTarget::CupsPrinterTarget(std::string queue, CupsDocument document, PrinterWait wait)
    : queue_(std::move(queue)), document_(std::move(document)), wait_(std::move(wait)) {}

CupsPrinterTarget::~CupsPrinterTarget() {
  try {
    EndJob();
  } catch (const Failure&) {
  } catch (const ProgramInterrupted&) {
  }
}

std::uint8_t CupsPrinterTarget::Status() {
  CupsConnection server(wait_);
  if (!server) return CupsBiosStatus(std::nullopt);
  const std::optional<std::string> queue = server.QueueName(queue_);
  return CupsBiosStatus(queue ? server.QueueState(*queue) : std::nullopt);
}

CupsPrinterTarget::OpenJob CupsPrinterTarget::StartJob() {
  OpenJob job{std::make_unique<CupsConnection>(wait_), {}, 0};
  CupsConnection& server = *job.server;
  if (!server) throw Failure(DosError::DeviceFault);
  const std::optional<std::string> queue = server.QueueName(queue_);
  if (!queue) throw Failure(DosError::DeviceFault);
  job.queue = *queue;
  const std::string title = JobTitle(title_);
  server.Allow(kCupsQueryTimeout);
  const std::optional<int> id = CreateJob(server, job.queue, title, document_);
  if (!id) throw Failure(DosError::DeviceFault, job.queue);
  job.id = *id;
  server.Allow(wait_.deadline);
  if (cupsStartDocument(server.get(), job.queue.c_str(), job.id, title.c_str(),
                        document_.format.c_str(), /*last_document=*/1) != HTTP_STATUS_CONTINUE) {
    server.ThrowIfInterrupted();
    cupsCancelJob2(server.get(), job.queue.c_str(), job.id, 0);
    throw Failure(DosError::DeviceFault, job.queue);
  }
  return job;
}

void CupsPrinterTarget::Write(std::string_view bytes) {
  if (!job_) job_ = StartJob();
  CupsConnection& server = *job_->server;
  server.Allow(wait_.deadline);
  if (cupsWriteRequestData(server.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    // Dropping the connection in the middle of the document ends the job on the server.
    const OpenJob failed = std::move(*job_);
    job_.reset();
    failed.server->ThrowIfInterrupted();
    throw Failure(DosError::DeviceFault, failed.queue);
  }
}

void CupsPrinterTarget::EndJob() {
  if (!job_) return;
  const OpenJob job = std::move(*job_);
  job_.reset();
  job.server->Allow(wait_.deadline);
  const ipp_status_t status = cupsFinishDocument(job.server->get(), job.queue.c_str());
  job.server->ThrowIfInterrupted();
  if (status > IPP_STATUS_OK_CONFLICTING) throw Failure(DosError::DeviceFault, job.queue);
  taken_.push_back({job.queue, job.id});
}

std::vector<SpooledJobFault> CupsPrinterTarget::TakeJobFaults() {
  std::vector<SpooledJobFault> faults;
  if (taken_.empty()) return faults;
  CupsConnection server(wait_);
  if (!server) return faults;  // asked again next time
  std::erase_if(taken_, [&](const TakenJob& job) {
    const std::optional<ipp_jstate_t> state = JobState(server, job.queue, job.id);
    if (!state || *state < IPP_JSTATE_CANCELED) return false;
    if (*state != IPP_JSTATE_COMPLETED) {
      faults.push_back({job.queue + "-" + std::to_string(job.id),
                        *state == IPP_JSTATE_ABORTED ? "aborted" : "cancelled"});
    }
    return true;
  });
  return faults;
}

}  // namespace quillmark
