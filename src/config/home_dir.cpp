#include "config/home_dir.h"

#include <cstddef>

#include "platform/text/blanks.h"
#include "platform/text/cp437.h"

namespace quillmark {

std::string HomeDir(const std::vector<std::string>& environmentStrings) {
  std::string home;
  for (const std::string& entry : environmentStrings) {
    if (!NamesHomeDir(entry)) continue;
    // The value is taken whole: a host path cut short names another folder, or none.
    home = Trimmed(entry.substr(4));
    // An empty value still names a directory: the root of the current drive.
    if (home.empty() || home.back() != '\\') home += '\\';
    break;
  }
  // Only a-z change, as on DOS: accented CP437 letters keep their case.
  return UpperCase(home);
}

bool NamesHomeDir(const std::string& entry) {
  return UpperCase(entry.substr(0, 4)) == "QM4=";
}

std::string ReadCommandTail(const std::string& tail) {
  const std::size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? "" : UpperCase(tail.substr(first));
}

}  // namespace quillmark
