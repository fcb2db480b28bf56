/*
 * Answers two questions about drives by passing them straight to the Dos object.
 */
#include "device_queries/drive_facts.h"

namespace quillmark {

std::string CurrentDrive(const Dos& dos) {
  return std::string(1, dos.CurrentDrive()) + ":";
}

VolumeSpace DiskSpace(Dos& dos, char drive) {
  return dos.GetDiskFreeSpace(drive);
}

}  // namespace quillmark
