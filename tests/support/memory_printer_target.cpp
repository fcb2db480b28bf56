/*
 * Gathers printer bytes twice, in one running stream and per job; ending an unwritten job adds
 * nothing.
 */
#include "support/memory_printer_target.h"

#include <utility>

namespace quillmark {

void MemoryPrinterTarget::Write(std::string_view bytes) {
  bytes_ += bytes;
  job_ += bytes;
  inJob_ = true;
}

void MemoryPrinterTarget::EndJob() {
  if (!inJob_) return;
  jobs_.push_back(std::move(job_));
  job_.clear();
  inJob_ = false;
}

}  // namespace quillmark
