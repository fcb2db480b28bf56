/*
 * Reads and writes files by DOS path: the path is resolved, its drive opened, and input is then
 * loaded whole into memory while output goes to a replacement file. Written bytes take the
 * target's place only when Close commits them, so a run of Write calls must end with Close.
 * Failures met in DosFiles are rethrown with the DOS path added.
 */
#include "platform/disk/dos_files.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

long PlainWrite(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

}  // namespace

char InputFile::ReadByte() {
  if (AtEnd()) throw Failure(DosError::InputPastEnd);
  return bytes_[position_++];
}

std::string InputFile::ReadLine() {
  if (AtEnd()) throw Failure(DosError::InputPastEnd);
  // Without a further line end this is npos, and the oversized count makes substr take all the
  // rest.
  const std::size_t end = bytes_.find_first_of("\r\n", position_);
  std::string line = bytes_.substr(position_, end - position_);
  position_ = end == std::string::npos ? bytes_.size() : end + 1;
  // For "AB\r\nCD" the CR is at 2, position_ 3 holds the LF and moves on to 4, so the next line is
  // "CD" and not an empty one.
  if (end != std::string::npos && bytes_[end] == '\r' && position_ < bytes_.size() &&
      bytes_[position_] == '\n') {
    ++position_;
  }
  return line;
}

void OutputFile::Write(std::string_view bytes) {
  if (file_.fd() < 0) throw Failure(DosError::BadFileNameOrNumber);
  if (const int error = WriteAll(file_.fd(), bytes, write_)) {
    // Drop the partial replacement before throwing, so that it cannot take the old file's place.
    file_.Discard();
    ThrowHostError(error == kWriteTookNothing ? ENOSPC : error);
  }
}

void OutputFile::Close() {
  if (file_.fd() < 0) throw Failure(DosError::BadFileNameOrNumber);
  file_.Commit();
}

DosFiles::DosFiles(const Drives& drives, HostWriteCall write)
    : drives_(drives), write_(write ? std::move(write) : HostWriteCall(PlainWrite)) {}

InputFile DosFiles::OpenInput(std::string_view dosPath) const {
  return InputFile(ReadWholeFile(dosPath));
}

std::string DosFiles::ReadWholeFile(std::string_view dosPath) const {
  const std::string path(dosPath);
  try {
    const DosLocation location = drives_.Locate(dosPath);
    const OpenedDrive opened = drives_.Open(location.drive);
    return opened.volume->ReadFile(opened.Names(location.path));
  } catch (const Failure& failure) {
    throw failure.At(path);
  }
}

OutputFile DosFiles::Create(std::string_view dosPath) const {
  const std::string path(dosPath);
  try {
    const DosLocation location = drives_.Locate(dosPath);
    const OpenedDrive opened = drives_.Open(location.drive);
    // Only a host directory sets `host`; FAT disks and volumes from MapVolume are refused before
    // any file is made.
    if (!opened.host) throw Failure(DosError::PermissionDenied);
    return OutputFile(ReplacedFile(opened.host->HostPathForCreate(location.path)), write_);
  } catch (const Failure& failure) {
    throw failure.At(path);
  }
}

void DosFiles::WriteWholeFile(std::string_view dosPath, std::string_view bytes) const {
  // Create stays outside the try because it has already added the path to its own failures.
  OutputFile file = Create(dosPath);
  try {
    file.Write(bytes);
    file.Close();
  } catch (const Failure& failure) {
    throw failure.At(std::string(dosPath));
  }
}

}  // namespace quillmark
