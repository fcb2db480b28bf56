#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/disk/host_volume.h"
#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"

namespace quillmark::testing {

// A host directory whose directory `refused` (its DOS name, "LOCKED") cannot be read: its
// reader fails as the host fails on a directory it refuses (mode 000 to anyone but root), so
// that a test running as root meets the refusal too.
class RefusingVolume : public HostVolume {
 public:
  RefusingVolume(std::string root, std::string refused)
      : HostVolume(std::move(root)), refused_(std::move(refused)) {}

  std::unique_ptr<DirectoryReader> OpenDirectory(const VolumePath& directory) override {
    if (!directory.empty() && directory.back() == refused_) return std::make_unique<Refused>();
    return HostVolume::OpenDirectory(directory);
  }

 private:
  struct Refused : DirectoryReader {
    std::optional<VolumeEntry> Next() override { throw Failure(DosError::PermissionDenied); }
  };
  std::string refused_;
};

}  // namespace quillmark::testing
