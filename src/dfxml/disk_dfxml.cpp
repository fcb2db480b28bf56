/*
 * Describes a FAT disk as DFXML. A walk of the volume turns each file into a record with its
 * times, data runs and digests, and the finished list is written between the volume's start and
 * end. DOS date and time words pass through one converter; where a field is out of range it gives
 * nothing, and the record lacks that time. Given a path, the code also hashes the image on a
 * second thread while the walk goes on.
 */
#include "dfxml/disk_dfxml.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <vector>

#include "platform/disk/dos_record.h"
#include "platform/fixity/file_digests.h"
#include "platform/fixity/hasher.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new type; a
// value it does not name gets plain "fat".
const char* TypeName(FatType type) {
  switch (type) {
    case FatType::Fat12:
      return "fat12";
    case FatType::Fat16:
      return "fat16";
    case FatType::Fat32:
      return "fat32";
  }
  return "fat";
}

// The precision of each stamp, in seconds: a modification time in two-second steps, a
// creation time in steps of 10 ms, an access date to the day.
constexpr char kTwoSeconds[] = "2";
constexpr char kTenMilliseconds[] = "0.01";
constexpr char kOneDay[] = "86400";

std::optional<DfxmlTime> Stamp(std::uint16_t date, std::uint16_t time, double seconds,
                               const char* precision) {
  std::optional<std::string> when = DfxmlDosTime(date, time, seconds);
  if (!when) return std::nullopt;
  return DfxmlTime{std::move(*when), precision};
}

DfxmlFile Described(FatVolume& volume, const FatFile& file) {
  const VolumeEntry& entry = file.slot.entry;
  DfxmlFile described;
  described.path = file.path;
  described.directory = (entry.attributes & kDosDirectory) != 0;
  described.allocated = !file.deleted;
  described.size = file.length;
  described.modified = Stamp(entry.date, entry.time, 0, kTwoSeconds);
  // A date with no time of day is stamped as midnight, and the one-day precision tells a reader
  // that the hour means nothing.
  described.accessed = Stamp(file.accessedDate, 0, 0, kOneDay);
  // The count is in hundredths of a second and can pass one second: 150 adds 1.5 to the two-second
  // steps of createdTime.
  described.created =
      Stamp(file.createdDate, file.createdTime, file.createdTenMs / 100.0, kTenMilliseconds);
  described.runs = file.runs;
  described.volumeOffset = volume.volumeOffset();
  Hasher hasher;
  // Each piece is hashed as it is read, so the file's data is not gathered here first.
  const FileDataRead read =
      volume.ReadRuns(file, [&](std::span<const std::uint8_t> piece) { hasher.Add(piece); });
  described.digests = hasher.Finish();
  if (!read.complete) {
    described.error =
        "data ends after " + std::to_string(read.bytes) + " of " + std::to_string(read.size) +
        " bytes: " + (file.deleted ? "past the disk's data area" : "the cluster chain is broken");
  }
  return described;
}

// Every file and directory of the volume, each hashed from its data. Throws Failure 72 when
// the root cannot be read.
std::vector<DfxmlFile> DescribedFiles(FatVolume& volume) {
  std::vector<DfxmlFile> files;
  volume.WalkFiles([&](const FatFile& file) { files.push_back(Described(volume, file)); });
  return files;
}

void WriteVolume(DfxmlDocument& document, FatVolume& volume, const std::string& imageName,
                 const std::optional<ImageDigests>& digests, const std::vector<DfxmlFile>& files) {
  const FatGeometry& geometry = volume.geometry();
  document.Source(imageName, digests);
  document.StartVolume({
      .offset = volume.volumeOffset(),
      .type = TypeName(geometry.type),
      .sectorSize = geometry.bytesPerSector,
      .clusterSize = geometry.bytesPerSector * geometry.sectorsPerCluster,
      .clusterCount = geometry.clusterCount,
      .freeClusters = volume.FreeClusters(),
  });
  for (const DfxmlFile& file : files) document.File(file);
  document.EndVolume();
}

}  // namespace

// The date packs year, month and day as 7, 4 and 5 bits, the time hour, minute and two-second
// steps as 5, 6 and 5. 0x186F with 0x73C5 and 1.5 seconds gives "1992-03-15T14:30:11.50".
std::optional<std::string> DfxmlDosTime(std::uint16_t date, std::uint16_t time, double seconds) {
  const int year = 1980 + (date >> 9), month = date >> 5 & 0xF, day = date & 0x1F;
  const int hour = time >> 11, minute = time >> 5 & 0x3F;
  const double second = (time & 0x1F) * 2 + seconds;
  // The bit fields can hold month 0 or 13 and hour 24 to 31. A date word of 0 has month 0, so an
  // unset date ends here.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second >= 60) {
    return std::nullopt;
  }
  char text[40];
  const int whole = static_cast<int>(second);
  // Rounded rather than cut off, since 0.29 * 100 comes out just under 29 in binary.
  const int hundredths = static_cast<int>(std::lround((second - whole) * 100));
  if (hundredths == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, whole);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%02d", year, month, day, hour,
                  minute, whole, hundredths);
  }
  return std::string(text);
}

void WriteFatDfxml(DfxmlDocument& document, FatVolume& volume, const std::string& imageName,
                   const std::optional<ImageDigests>& digests) {
  // The walk is an argument, so it finishes, or throws, before WriteVolume's body touches the
  // document.
  WriteVolume(document, volume, imageName, digests, DescribedFiles(volume));
}

void WriteDiskDfxml(DfxmlDocument& document, const std::string& hostPath,
                    const std::string& imageName, bool hashDevice) {
  // Zeroed, so that after a failed stat the mode is neither a directory nor a block device, and
  // the path goes on to be hashed and opened.
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw Failure(DosError::PathFileAccessError, hostPath, "a directory holds no FAT volume");
  }
  // The image is hashed whole beside the walk, which hashes each file: the two read the same
  // bytes, and on two processors take the time of one.
  std::future<ImageDigests> imageDigests;
  if (!S_ISBLK(st.st_mode) || hashDevice) {
    // The lambda refers to hostPath, which stays valid: a future from std::async waits for its
    // task when destroyed, even if the walk below throws.
    imageDigests = std::async(std::launch::async, [&] { return HashImageFile(hostPath); });
  }
  FatVolume volume(OpenSectorFile(hostPath));
  std::vector<DfxmlFile> files = DescribedFiles(volume);
  std::optional<ImageDigests> digests;
  // A failure of the hash is thrown here, still ahead of any writing; without a hash the future is
  // not valid and the digests stay empty.
  if (imageDigests.valid()) digests = imageDigests.get();
  WriteVolume(document, volume, imageName, digests, files);
}

}  // namespace quillmark
