#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_target.h"

namespace quillmark {

// A printer port that keeps what it receives, for tests of printer streams:
//
//   auto memory = std::make_unique<MemoryPrinterTarget>();
//   MemoryPrinterTarget& lpt1 = *memory;
//   ports.SetPort(1, std::move(memory));
class MemoryPrinterTarget : public PrinterTarget {
 public:
  std::uint8_t Status() override { return status_; }
  void Write(std::string_view bytes) override;
  void EndJob() override;

  void SetStatus(std::uint8_t status) { status_ = status; }
  // Every byte received, and the jobs ended so far with the bytes of each.
  const std::string& bytes() const { return bytes_; }
  const std::vector<std::string>& jobs() const { return jobs_; }

 private:
  std::uint8_t status_ = kPrinterReady;
  std::string bytes_;
  std::string job_;
  bool inJob_ = false;
  std::vector<std::string> jobs_;
};

}  // namespace quillmark
