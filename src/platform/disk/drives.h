#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/directory_search.h"
#include "platform/disk/host_volume.h"
#include "platform/disk/volume.h"

namespace quillmark {

// Where a DOS path points: its drive letter and the components below that drive's root,
// as the program spells them ("." and ".." already applied).
struct DosLocation {
  char drive = 'C';
  VolumePath path;
};

// A drive opened for one operation. `host` is the volume itself when the drive is a host
// directory (files can be written there), null for a FAT image or device.
struct OpenedDrive {
  std::shared_ptr<Volume> volume;
  HostVolume* host = nullptr;

  // The components as this volume wants them: host directories match them themselves, FAT
  // volumes take them in DOS upper case.
  VolumePath Names(const VolumePath& path) const;
};

// The drive letters and what each one is on the host, read from the environment: QM4_A ..
// QM4_Z name a directory, a FAT image file or a block device. Unset, A is /dev/fd0, B is
// /dev/fd1 and C is the host root "/"; C is the current drive. "\" and "/" both separate
// components; a path without a drive is on the current drive, and one without a leading
// separator is relative to the working directory: the process's own working directory where
// it lies inside the drive's host directory, the drive's root otherwise.
class Drives {
 public:
  explicit Drives(const std::vector<std::string>& environment);
  Drives(const std::vector<std::string>& environment, std::string workingDirectory);

  // Called before every operation on a drive: on a real floppy drive each one can take
  // seconds, and the screen must show by then what the program has written for it.
  void SetBeforeBlocking(std::function<void()> hook) { beforeBlocking_ = std::move(hook); }

  // Maps drive `letter` (A-Z) to a host directory, image file or block device, in place of
  // what the environment names: a disk given by its path is read as the disk in that drive.
  void MapDrive(char letter, std::string target);
  // Maps drive `letter` (A-Z) to a volume the caller has made, in place of what the
  // environment names: a disk seen some other way than as a host path (a volume that fails as
  // a disk can fail, for one). Files are not written there.
  void MapVolume(char letter, std::shared_ptr<Volume> volume);

  char CurrentDrive() const { return 'C'; }
  // The host path drive `letter` (A-Z, either case) is mapped to; empty when it is unmapped.
  const std::string& Target(char letter) const;

  // Throws Failure 64 for a drive that is not a letter.
  DosLocation Locate(std::string_view dosPath) const;

  // Opens what the drive holds, afresh for every operation, so that a changed disk is seen;
  // while a DriveHold lives, a FAT disk once opened is shared by every operation. Every
  // operation on a drive comes here first, so the before-blocking hook runs here.
  // Throws Failure 71 when the drive is unmapped, its target is missing, holds no medium or is
  // neither a directory, a file nor a block device (a FIFO, a socket, a character device),
  // 72 when an image or device is not a FAT disk. Never waits for a FIFO's writer.
  OpenedDrive Open(char letter) const;

  // A search of `directory` (the components as the program spells them) on drive `letter`
  // for the entries matching `pattern` that `attributes` admits (see DirectorySearch). The
  // drive is opened as Open opens it; a drive that cannot be opened gives a search that
  // finds nothing and is not complete.
  DirectorySearch Search(char letter, const VolumePath& directory, std::string_view pattern,
                         std::uint8_t attributes) const;

 private:
  friend class DriveHold;
  VolumePath WorkingDirectory(char drive) const;

  std::array<std::string, 26> targets_;
  std::array<std::shared_ptr<Volume>, 26> volumes_;  // those MapVolume gave
  std::string workingDirectory_;
  std::function<void()> beforeBlocking_;
  // The FAT disks opened while a DriveHold lives, by drive; a cache, hence mutable.
  mutable std::array<std::shared_ptr<Volume>, 26> held_;
  mutable int holds_ = 0;
};

// The drive a command-line argument names when it is a drive letter and a colon alone ("A:",
// "b:"); nothing for any other argument, which is a path ("b", "build/floppy.img", "A:x").
std::optional<char> DriveNamed(std::string_view argument);

// What to do about drive `letter` when it names nothing there is (it is unmapped, or what it
// is mapped to does not exist), as a line for standard error: "drive A is /dev/fd0, which
// does not exist; set QM4_A to a disk image file, a block device or a directory". Nothing
// when the drive's target is there.
std::optional<std::string> MissingDriveAdvice(const Drives& drives, char letter);

// Keeps each FAT disk opened once for as long as it lives, so that one read command reads
// each sector of the disk at most once. A floppy changed meanwhile is seen by the next hold.
class DriveHold {
 public:
  explicit DriveHold(const Drives& drives);
  ~DriveHold();
  DriveHold(const DriveHold&) = delete;
  DriveHold& operator=(const DriveHold&) = delete;

  // Lets go of the disks opened so far: the next operation opens its drive afresh, as after
  // a disk was changed.
  void Forget() const;

 private:
  const Drives& drives_;
};

}  // namespace quillmark
