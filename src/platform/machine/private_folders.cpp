#include "platform/machine/private_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace quillmark {

bool CreatePrivateFolders(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) == 0) return true;
  const std::size_t slash = path.find_last_of('/', path.find_last_not_of('/'));
  if (slash != std::string::npos && slash > 0 && !CreatePrivateFolders(path.substr(0, slash))) {
    return false;
  }
  if (::mkdir(path.c_str(), 0700) != 0) return errno == EEXIST;  // made meanwhile by another
  // The umask may have taken the owner's own bits as well.
  return ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace quillmark
