/*
 * Turns DOS paths into a drive letter and components, and drive letters into volumes. Locate does
 * the first, Open the second, and OpenedDrive::Names then fits the components to the volume that
 * was opened. Open prefers a volume given by MapVolume, then a held FAT disk, and only then looks
 * at the host target. DriveHold counts its live instances inside the Drives object: while the
 * count is above zero Open keeps the FAT disks it opens, and the last hold to go releases them.
 */
#include "platform/disk/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/disk/fat/fat_volume.h"
#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

std::string ProcessWorkingDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "/";
}

// Resolves symbolic links so that WorkingDirectory can compare two paths as text; a path that
// cannot be resolved is used as given.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? buffer : path;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Adds the components of `text` to `path`, applying "." and "..".
void Walk(std::string_view text, VolumePath& path) {
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string component(text.substr(0, end));
    // The separator goes too, unless the text ended first. Doubled separators leave an empty
    // component, which is skipped below.
    text.remove_prefix(end < text.size() ? end + 1 : end);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // At the root ".." has no effect: "..\..\X" starting from {"GAMES"} gives {"X"}.
      if (!path.empty()) path.pop_back();
      continue;
    }
    path.push_back(component);
  }
}

// Gives 0-25 for a letter of either case and -1 for anything else; callers must test for -1 before
// using it as an array index.
int Index(char letter) {
  const char upper = DosUpper(std::string(1, letter))[0];
  return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

}  // namespace

VolumePath OpenedDrive::Names(const VolumePath& path) const {
  if (host) return path;
  VolumePath upper;
  for (const std::string& component : path) upper.push_back(DosUpper(component));
  return upper;
}

Drives::Drives(const std::vector<std::string>& environment)
    : Drives(environment, ProcessWorkingDirectory()) {}

Drives::Drives(const std::vector<std::string>& environment, std::string workingDirectory)
    : workingDirectory_(std::move(workingDirectory)) {
  targets_[0] = "/dev/fd0";
  targets_[1] = "/dev/fd1";
  targets_[2] = "/";
  for (const std::string& entry : environment) {
    // In "QM4_A=/disks" the letter is at 4, "=" at 5 and the value starts at 6. An empty value
    // still counts and unmaps the drive; of two entries for one letter the later wins.
    if (entry.size() < 6 || !entry.starts_with("QM4_") || entry[5] != '=') continue;
    if (entry[4] >= 'A' && entry[4] <= 'Z') targets_[entry[4] - 'A'] = entry.substr(6);
  }
}

void Drives::MapDrive(char letter, std::string target) {
  const int index = Index(letter);
  if (index >= 0) targets_[index] = std::move(target);
}

// Open tests this pointer before the target, so the volume wins over a path from MapDrive, and a
// null volume brings the target back into use.
void Drives::MapVolume(char letter, std::shared_ptr<Volume> volume) {
  const int index = Index(letter);
  if (index >= 0) volumes_[index] = std::move(volume);
}

const std::string& Drives::Target(char letter) const {
  // Static because a reference to it is returned.
  static const std::string kNone;
  const int index = Index(letter);
  return index < 0 ? kNone : targets_[index];
}

VolumePath Drives::WorkingDirectory(char drive) const {
  const std::string& target = Target(drive);
  if (target.empty()) return {};
  std::string root = RealPath(target);
  // The closing slash on both paths keeps the prefix test to whole components: "/home/a" must not
  // count as holding "/home/ab".
  if (!root.ends_with('/')) root += '/';
  const std::string here = RealPath(workingDirectory_) + "/";
  if (!here.starts_with(root)) return {};
  VolumePath path;
  Walk(Utf8ToCp437(here.substr(root.size()), '_'), path);
  return path;
}

DosLocation Drives::Locate(std::string_view dosPath) const {
  DosLocation location;
  location.drive = CurrentDrive();
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    if (Index(dosPath[0]) < 0) throw Failure(DosError::BadFileName, std::string(dosPath));
    location.drive = static_cast<char>('A' + Index(dosPath[0]));
    dosPath.remove_prefix(2);
  }
  // "A:X.TXT" has no separator after its drive and so starts in A's working directory, while
  // "A:\X.TXT" starts at A's root.
  if (dosPath.empty() || !IsSeparator(dosPath.front())) {
    location.path = WorkingDirectory(location.drive);
  }
  Walk(dosPath, location.path);
  return location;
}

OpenedDrive Drives::Open(char letter) const {
  if (beforeBlocking_) beforeBlocking_();
  const int index = Index(letter);
  if (index >= 0 && volumes_[index]) return {volumes_[index], nullptr};
  if (index >= 0 && held_[index]) return {held_[index], nullptr};
  const std::string& target = Target(letter);
  struct stat st {};
  if (target.empty() || ::stat(target.c_str(), &st) != 0) throw Failure(DosError::DiskNotReady);
  OpenedDrive opened;
  if (S_ISDIR(st.st_mode)) {
    auto host = std::make_unique<HostVolume>(target);
    // Taken before ownership moves to `volume`; the pointer stays valid only while that shared
    // volume lives.
    opened.host = host.get();
    opened.volume = std::move(host);
  } else {
    opened.volume = OpenFatVolume(target);
    // Only FAT disks are kept; host directories are opened anew even during a hold.
    if (holds_ > 0 && index >= 0) held_[index] = opened.volume;
  }
  return opened;
}

DirectorySearch Drives::Search(char letter, const VolumePath& directory, std::string_view pattern,
                               std::uint8_t attributes) const {
  OpenedDrive opened;
  try {
    opened = Open(letter);
  } catch (const Failure&) {
    // A drive that fails to open becomes an incomplete search, so callers check Complete() here
    // just as they do for an unreadable directory.
    return DirectorySearch::Unreadable();
  }
  return DirectorySearch(opened.volume, opened.Names(directory), pattern, attributes);
}

std::optional<char> DriveNamed(std::string_view argument) {
  if (argument.size() != 2 || argument[1] != ':' || Index(argument[0]) < 0) return std::nullopt;
  return static_cast<char>('A' + Index(argument[0]));
}

std::optional<std::string> MissingDriveAdvice(const Drives& drives, char letter) {
  const std::string& target = drives.Target(letter);
  struct stat st {};
  // Only a path that leads nowhere: one that is there but out of reach the read says itself.
  if (!target.empty() &&
      (::stat(target.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))) {
    return std::nullopt;
  }
  const std::string drive(1, DosUpper(std::string(1, letter))[0]);
  const std::string what =
      target.empty() ? " is not mapped" : " is " + target + ", which does not exist";
  return "drive " + drive + what + "; set QM4_" + drive +
         " to a disk image file, a block device or a directory";
}

// Holds may nest: with two alive, the first to end takes the count from 2 to 1 and the disks stay
// open. The Drives object must outlive each hold.
DriveHold::DriveHold(const Drives& drives) : drives_(drives) {
  ++drives_.holds_;
}

DriveHold::~DriveHold() {
  if (--drives_.holds_ == 0) Forget();
}

// A volume still in use elsewhere survives through its shared pointer. The count is untouched, so
// the next Open during the hold keeps its disk again.
void DriveHold::Forget() const {
  drives_.held_.fill(nullptr);
}

}  // namespace quillmark
