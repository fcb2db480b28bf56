/*
 * Turns a volume's entries and paths into the values a catalogue row keeps.
 */
#include "records/catalogue.h"

namespace quillmark {

FileEntry ListedRow(const VolumeEntry& entry) {
  FileEntry row;
  row.name = entry.name;
  // Cuts a longer name as well as padding a shorter one.
  row.name.resize(12, ' ');
  row.date = entry.date;
  row.time = entry.time;
  row.size = entry.size;
  row.attributes = {entry.attributes};
  return row;
}

std::string DirectoryText(const VolumePath& directory) {
  std::string text;
  for (const std::string& name : directory) text += (text.empty() ? "" : "\\") + name;
  return text;
}

}  // namespace quillmark
