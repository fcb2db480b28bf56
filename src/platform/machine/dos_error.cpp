#include "platform/machine/dos_error.h"

#include <cerrno>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

struct ErrnoFailure {
  int error;
  int number;
};
constexpr ErrnoFailure kErrnoFailures[] = {
    {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70},        {EROFS, 70},       {ETXTBSY, 70},
    {ENOSPC, 61}, {EDQUOT, 61},  {EFBIG, 61},  {EIO, 57},          {ENOMEDIUM, 71},   {ENXIO, 71},
    {ENODEV, 71}, {EISDIR, 75},  {EBUSY, 75},  {ENAMETOOLONG, 64}, {EINVAL, 64},      {ELOOP, 64},
    {EEXIST, 58}, {EMFILE, 67},  {ENFILE, 67}, {EPIPE, 25},        {EMEDIUMTYPE, 72},
};

}  // namespace

int FailureNumberOfErrno(int error) {
  for (const ErrnoFailure& e : kErrnoFailures) {
    if (e.error == error) return e.number;
  }
  return 57;
}

void ThrowHostError(int error, const std::string& path) {
  throw Failure(FailureNumberOfErrno(error), path);
}

}  // namespace quillmark
