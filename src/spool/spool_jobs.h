#pragma once
#include <string>
#include <vector>

namespace quillmark {

// The state of each job of `jobs` ("labels-12", or the bare number), as quillmark-spool's jobs
// answers it (see platform/printer/spool_tool.h): "JOB STATE" for each whose job-state the
// server tells within kCupsQueryTimeout, "JOB unknown" for each it says it does not know.
// Throws SpoolRefusal when no server answers.
std::string JobsAnswer(const std::vector<std::string>& jobs);

}  // namespace quillmark
