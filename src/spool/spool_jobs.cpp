#include "spool/spool_jobs.h"

#include <optional>

#include "platform/printer/spool_tool.h"
#include "spool/cups_connection.h"

namespace quillmark {
namespace {

// What the jobs answer tells of a job the server no longer knows: one of a queue deleted, say,
// whose fate nobody can tell now.
constexpr char kUnknownJob[] = "unknown";

// The job-state of job `id`, or kUnknownJob; nothing when the server does not say.
std::optional<std::string> JobState(CupsConnection& server, const std::string& id) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + id;
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  const IppMessage answer = server.Ask(request);
  if (answer && ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND) return kUnknownJob;
  ipp_attribute_t* state =
      answer ? ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM) : nullptr;
  if (!state) return std::nullopt;
  return ippEnumString("job-state", ippGetInteger(state, 0));
}

// The job's number: what follows the queue's name and its "-".
std::string JobNumber(const std::string& job) {
  return job.substr(job.rfind('-') + 1);
}

}  // namespace

std::string JobsAnswer(const std::vector<std::string>& jobs) {
  CupsConnection server(kCupsQueryTimeout);
  std::string lines;
  for (const std::string& job : jobs) {
    if (const std::optional<std::string> state = JobState(server, JobNumber(job)))
      lines += job + " " + *state + "\n";
  }
  return lines;
}

}  // namespace quillmark
