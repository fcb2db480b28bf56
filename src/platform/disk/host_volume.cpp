#include "platform/disk/host_volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/disk/dos_date.h"
#include "platform/disk/dos_record.h"
#include "platform/disk/short_name.h"
#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/text/cp437.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

constexpr long kVfatMagic = 0x4d44;  // statfs f_type of a FAT file system

struct HostName {
  std::string host;       // UTF-8, as the host names it
  std::string shortName;  // CP437, as DOS shows it
};

std::string Join(const std::string& directory, const std::string& name) {
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

bool OnVfat(const std::string& directory) {
  struct statfs fs {};
  return ::statfs(directory.c_str(), &fs) == 0 && fs.f_type == kVfatMagic;
}

// The kernel's own pairs of long and short names, in directory order.
std::vector<HostName> VfatNames(const std::string& directory) {
  std::vector<HostName> names;
  HostFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return names;
  struct __fat_dirent both[2];
  while (::ioctl(fd.get(), VFAT_IOCTL_READDIR_BOTH, both) > 0) {
    const std::string shortName(both[0].d_name, both[0].d_reclen);
    std::string host =
        both[1].d_reclen > 0 ? std::string(both[1].d_name, both[1].d_reclen) : shortName;
    if (host == "." || host == "..") continue;
    names.push_back({std::move(host), DosUpper(Utf8ToCp437(shortName, '_'))});
  }
  return names;
}

// The names in a host directory other than "." and "..", in sorted order. Throws Failure 76
// when it cannot be read as a directory.
std::vector<std::string> SortedHostNames(const std::string& directory) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir)
    throw Failure(errno == ENOENT || errno == ENOTDIR ? DosError::PathNotFound
                                                      : DosErrorOfErrno(errno));
  std::vector<std::string> hosts;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") hosts.push_back(name);
  }
  std::sort(hosts.begin(), hosts.end());
  return hosts;
}

std::vector<HostName> Paired(std::vector<std::string> hosts,
                             const std::vector<std::string>& shortNames) {
  std::vector<HostName> names;
  names.reserve(hosts.size());
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    names.push_back({std::move(hosts[i]), shortNames[i]});
  }
  return names;
}

// The names of a host directory with their short names. Throws Failure 76 when it cannot be
// read as a directory.
std::vector<HostName> NamesOf(const std::string& directory) {
  if (OnVfat(directory)) return VfatNames(directory);
  std::vector<std::string> hosts = SortedHostNames(directory);
  const std::vector<std::string> shortNames = ShortNames(hosts);
  return Paired(std::move(hosts), shortNames);
}

// The names of a host directory with only the short names that are their own DOS text, the
// first host name's of each: the short names a component without "~" can be, as every other
// short name holds a "~N". So a probe for a missing name hands out no numbers.
std::vector<HostName> NamesWithOwnShortNames(const std::string& directory) {
  std::vector<std::string> hosts = SortedHostNames(directory);
  std::vector<std::string> own;
  own.reserve(hosts.size());
  for (const std::string& host : hosts) {
    std::string text = DosNameText(host);
    own.push_back(IsShortName(text) ? std::move(text) : std::string());
  }
  return Paired(std::move(hosts), own);
}

// The host name in `directory` that a DOS component names, if any.
std::optional<std::string> MatchName(const std::string& directory, const std::string& component) {
  const std::string spelled = Cp437ToUtf8(component);
  struct stat st {};
  if (::lstat(Join(directory, spelled).c_str(), &st) == 0) return spelled;
  const std::string wanted = DosUpper(component);
  std::vector<HostName> names;
  try {
    const bool numbered = OnVfat(directory) || wanted.find('~') != std::string::npos;
    names = numbered ? NamesOf(directory) : NamesWithOwnShortNames(directory);
  } catch (const Failure&) {
    return std::nullopt;
  }
  for (const HostName& n : names) {
    if (DosUpper(Utf8ToCp437(n.host, '_')) == wanted) return n.host;
  }
  for (const HostName& n : names) {
    if (!n.shortName.empty() && n.shortName == wanted) return n.host;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> DosAttribOf(const std::string& path) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  if (size <= 0) return std::nullopt;
  return ParseDosAttrib(std::string_view(value, static_cast<std::size_t>(size)));
}

std::optional<std::uint8_t> VfatAttributes(const std::string& path) {
  HostFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  std::uint32_t attributes = 0;
  if (!fd || ::ioctl(fd.get(), FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0) return std::nullopt;
  return static_cast<std::uint8_t>(attributes & kDosAttributeBits);
}

// The entry of one host name that has stat `st`; `vfat` when the kernel knows its attributes.
VolumeEntry EntryOf(const std::string& path, const HostName& name, const struct stat& st,
                    bool vfat) {
  const bool directory = S_ISDIR(st.st_mode);
  std::optional<std::uint8_t> attributes = vfat ? VfatAttributes(path) : std::nullopt;
  if (!attributes) {
    // A link that is not followed has no attributes of its own: those of what it leads to
    // are not looked at.
    const std::optional<std::uint8_t> dosAttrib =
        S_ISLNK(st.st_mode) ? std::nullopt : DosAttribOf(path);
    attributes = HostAttributes(directory, (st.st_mode & S_IWUSR) != 0, name.host, dosAttrib);
  }
  const DosStamp stamp = DosStampOf(st.st_mtime);
  // A directory entry's size is 32 bits wide: a larger host file shows the most it holds.
  constexpr auto kLargest = static_cast<off_t>(std::numeric_limits<std::uint32_t>::max());
  const off_t size = directory ? 0 : std::clamp<off_t>(st.st_size, 0, kLargest);
  return {name.shortName, *attributes, stamp.time, stamp.date, static_cast<std::uint32_t>(size)};
}

// The real path of an existing host path, nothing when it has none (ELOOP: a link that
// loops; ENOENT: a link to nothing).
std::optional<std::string> RealPath(const std::string& path) {
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// Whether real path `path` is `directory` or lies below it.
bool Within(const std::string& path, const std::string& directory) {
  if (directory == "/") return true;
  return path == directory || path.starts_with(directory + "/");
}

// The stat a host entry is listed with. A symbolic link is followed only where it leads to
// something inside the mapped directory that is none of the directories on the way to the
// link (`walked`, their real paths from the drive's root down): a link out of the drive, or
// one that leads back up the way it came or to itself, is the link itself, a file that is
// never entered, so that neither /etc nor an endless path appears on the disk. Nothing for a
// link to nothing, which is not listed.
std::optional<struct stat> ListedStat(const std::string& path,
                                      const std::vector<std::string>& walked) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISLNK(st.st_mode)) return st;
  const std::optional<std::string> target = RealPath(path);
  if (!target) {
    if (errno == ELOOP) return st;
    return std::nullopt;
  }
  const auto back = [&](const std::string& directory) { return Within(directory, *target); };
  if (!Within(*target, walked.front()) || std::any_of(walked.begin(), walked.end(), back)) {
    return st;
  }
  struct stat followed {};
  if (::stat(path.c_str(), &followed) != 0) return std::nullopt;
  return followed;
}

VolumeEntry DotEntry(const std::string& name, const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  const DosStamp stamp = DosStampOf(st.st_mtime);
  return {name, kDosDirectory, stamp.time, stamp.date, 0};
}

// Files and directories, and the links that are not followed (see ListedStat).
bool Listable(const struct stat& st) {
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode);
}

// A host directory's entries: its names are read and given their short names at once (the
// numbers depend on all of them), each entry's status and attributes only when it is taken.
class HostDirectoryReader : public DirectoryReader {
 public:
  HostDirectoryReader(std::string host, std::vector<std::string> walked, bool subDirectory)
      : host_(std::move(host)),
        walked_(std::move(walked)),
        names_(NamesOf(host_)),
        vfat_(OnVfat(host_)) {
    if (subDirectory) dots_ = {DotEntry(".", host_), DotEntry("..", Join(host_, ".."))};
  }

  std::optional<VolumeEntry> Next() override {
    if (nextDot_ < dots_.size()) return dots_[nextDot_++];
    while (next_ < names_.size()) {
      const HostName& name = names_[next_++];
      const std::string path = Join(host_, name.host);
      const std::optional<struct stat> st = ListedStat(path, walked_);
      if (st && Listable(*st)) {
        lastHostName_ = name.host;
        return EntryOf(path, name, *st, vfat_);
      }
    }
    return std::nullopt;
  }

  // The host's own name of the entry Next gave last; empty for "." and "..".
  const std::string& lastHostName() const { return lastHostName_; }

 private:
  std::string host_;
  std::vector<std::string> walked_;
  std::vector<HostName> names_;
  bool vfat_;
  std::vector<VolumeEntry> dots_;
  std::size_t nextDot_ = 0;
  std::size_t next_ = 0;
  std::string lastHostName_;
};

}  // namespace

std::uint8_t HostAttributes(bool directory, bool ownerWritable, std::string_view hostName,
                            std::optional<std::uint8_t> dosAttrib) {
  std::uint8_t attributes = directory ? kDosDirectory : 0;
  if (!ownerWritable) attributes |= kDosReadOnly;
  if (dosAttrib) return attributes | (*dosAttrib & (kDosHidden | kDosSystem | kDosArchive));
  if (!directory) attributes |= kDosArchive;
  if (hostName.starts_with('.')) attributes |= kDosHidden;
  return attributes;
}

std::optional<std::uint8_t> ParseDosAttrib(std::string_view value) {
  if (value.starts_with("0x") || value.starts_with("0X")) {
    const std::string text(value.substr(2));
    char* end = nullptr;
    const unsigned long bits = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str()) return std::nullopt;
    return static_cast<std::uint8_t>(bits & 0xFF);
  }
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(value[i]); };
  if (value.size() >= 8 && byte(0) == byte(2) && byte(1) == byte(3)) return byte(4);
  return std::nullopt;
}

VolumeSpace DosClusterCounts(std::uint64_t totalBytes, std::uint64_t freeBytes) {
  constexpr std::uint64_t kSector = 512, kMaxCount = 65535;
  const std::uint64_t totalSectors = totalBytes / kSector;
  std::uint64_t perCluster = 1;
  while (totalSectors / perCluster > kMaxCount && perCluster < 64) perCluster *= 2;
  const auto count = [&](std::uint64_t bytes) {
    return static_cast<std::uint16_t>(std::min(bytes / kSector / perCluster, kMaxCount));
  };
  return {static_cast<std::uint16_t>(perCluster), static_cast<std::uint16_t>(kSector),
          count(freeBytes), count(totalBytes)};
}

HostVolume::HostVolume(std::string rootDirectory) : root_(std::move(rootDirectory)) {}

HostVolume::HostDirectory HostVolume::Walk(const VolumePath& path, std::size_t components) const {
  HostDirectory directory{root_, {RealPath(root_).value_or(root_)}};
  for (std::size_t i = 0; i < components; ++i) {
    const std::optional<std::string> name = MatchName(directory.host, path[i]);
    if (!name) throw Failure(DosError::PathNotFound);
    const std::string host = Join(directory.host, *name);
    const std::optional<struct stat> st = ListedStat(host, directory.walked);
    if (!st || !S_ISDIR(st->st_mode)) throw Failure(DosError::PathNotFound);
    directory.host = host;
    directory.walked.push_back(RealPath(host).value_or(host));
  }
  return directory;
}

std::string HostVolume::ResolveDirectory(const VolumePath& path, std::size_t components) const {
  return Walk(path, components).host;
}

std::unique_ptr<DirectoryReader> HostVolume::OpenDirectory(const VolumePath& directory) {
  HostDirectory walked = Walk(directory, directory.size());
  return std::make_unique<HostDirectoryReader>(std::move(walked.host), std::move(walked.walked),
                                               !directory.empty());
}

// Finding each entry again by its short name would make the short names of the whole
// directory once per entry, and stat every entry twice.
std::vector<NamedEntry> HostVolume::ListNamed(const VolumePath& directory) {
  HostDirectory walked = Walk(directory, directory.size());
  HostDirectoryReader reader(std::move(walked.host), std::move(walked.walked), !directory.empty());
  std::vector<NamedEntry> named;
  while (std::optional<VolumeEntry> entry = reader.Next()) {
    const std::string& host = reader.lastHostName();
    std::string longName = host == Cp437ToUtf8(entry->name) ? "" : host;
    named.push_back({std::move(*entry), std::move(longName)});
  }
  return named;
}

std::string HostVolume::HostPath(const VolumePath& path) const {
  if (path.empty()) return root_;
  const std::string directory = ResolveDirectory(path, path.size() - 1);
  const std::optional<std::string> name = MatchName(directory, path.back());
  if (!name) throw Failure(DosError::FileNotFound);
  return Join(directory, *name);
}

std::string HostVolume::HostPathForCreate(const VolumePath& path) const {
  if (path.empty() || path.back().empty()) throw Failure(DosError::BadFileName);
  const std::string directory = ResolveDirectory(path, path.size() - 1);
  const std::optional<std::string> name = MatchName(directory, path.back());
  return Join(directory, name ? *name : Cp437ToUtf8(path.back()));
}

VolumeEntry HostVolume::Entry(const VolumePath& path) const {
  if (path.empty()) throw Failure(DosError::FileNotFound);
  const HostDirectory walked = Walk(path, path.size() - 1);
  const std::string& directory = walked.host;
  const std::optional<std::string> name = MatchName(directory, path.back());
  if (!name) throw Failure(DosError::FileNotFound);
  const std::string host = Join(directory, *name);
  const std::optional<struct stat> st = ListedStat(host, walked.walked);
  if (!st || !Listable(*st)) throw Failure(DosError::FileNotFound);
  HostName named{*name, ""};
  for (HostName& n : NamesOf(directory)) {
    if (n.host == *name) named = std::move(n);
  }
  return EntryOf(host, named, *st, OnVfat(directory));
}

HostFd HostVolume::OpenListedFile(const VolumePath& file, struct stat& status) const {
  if (file.empty()) throw Failure(DosError::PathFileAccessError);  // the root is no file
  const HostDirectory walked = Walk(file, file.size() - 1);
  const std::optional<std::string> name = MatchName(walked.host, file.back());
  if (!name) throw Failure(DosError::FileNotFound);
  const std::string host = Join(walked.host, *name);
  const std::optional<struct stat> listed = ListedStat(host, walked.walked);
  if (!listed || !Listable(*listed)) throw Failure(DosError::FileNotFound);
  if (S_ISDIR(listed->st_mode)) throw Failure(DosError::PathFileAccessError);
  if (S_ISLNK(listed->st_mode)) throw Failure(DosError::PermissionDenied);
  // Never waits for a writer, should a FIFO have taken the file's place since it was looked
  // at; and what is opened must be the very file that was.
  HostFd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) ThrowHostError(errno);
  if (::fstat(fd.get(), &status) != 0) ThrowHostError(errno);
  if (!S_ISREG(status.st_mode) || status.st_dev != listed->st_dev ||
      status.st_ino != listed->st_ino) {
    throw Failure(DosError::FileNotFound);
  }
  return fd;
}

std::string HostVolume::ReadFile(const VolumePath& file) {
  struct stat status {};
  const HostFd fd = OpenListedFile(file, status);
  return ReadAll(fd.get(), {});
}

FileDataRead HostVolume::ReadFileData(const VolumePath& file, const FileDataSink& sink) {
  struct stat status {};
  const HostFd fd = OpenListedFile(file, status);
  const std::uint64_t bytes = ReadEach(fd.get(), {}, sink);
  const auto size = static_cast<std::uint64_t>(status.st_size);
  return {size, bytes, bytes >= size};
}

VolumeSpace HostVolume::Space() {
  struct statvfs fs {};
  if (::statvfs(root_.c_str(), &fs) != 0) ThrowHostError(errno);
  return DosClusterCounts(static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize,
                          static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize);
}

}  // namespace quillmark
