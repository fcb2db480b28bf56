/*
 * Lists the host's own name of each entry in List's order, with an empty string for "." and ".."
 * and where the host name is just the DOS name in UTF-8.
 */
#include "platform/disk/host_volume.h"
#include "platform/text/cp437.h"

namespace quillmark {

std::vector<std::string> HostVolume::LongNames(const VolumePath& directory) {
  std::vector<std::string> names;
  for (const VolumeEntry& entry : List(directory)) {
    VolumePath path = directory;
    path.push_back(entry.name);
    const bool dots = entry.name == "." || entry.name == "..";
    const std::string host = dots ? "" : HostPath(path);
    const std::string name = host.substr(host.find_last_of('/') + 1);
    names.push_back(name == Cp437ToUtf8(entry.name) ? "" : name);
  }
  return names;
}

}  // namespace quillmark
