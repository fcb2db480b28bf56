#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/disk/fat/sector_source.h"
#include "platform/machine/host_fd.h"

namespace quillmark {

// Decoders of copiers' containers and archives are other people's code fed damaged files:
// they run in a process of their own, and see the file's bytes as a sealed file in memory.

// Every byte of `file`. Throws Failure 72 when it holds more than `limit` bytes, and as
// SectorSource::ReadAt does.
std::string WholeFile(SectorSource& file, std::size_t limit);

// An anonymous file in memory. Throws Failure 57 when none can be made.
HostFd MemoryFile();
// `bytes` in an anonymous file in memory that can be neither written nor resized, read from
// its start. Throws Failure 57 when none can be made.
HostFd SealedMemoryFile(std::string_view bytes);

// Runs `body` in a child process, which ends with what `body` returns, and returns the
// child's wait status. The child dies of its signals as a plain process does (the program's
// own handlers would put the terminal, which the program still holds, back as if it had
// ended), and of an alarm after ten seconds: a floppy's container decodes in a fraction of a
// second. `body` calls only what is safe between fork and exec where it execs. Throws
// Failure 57 when no child can be made.
int RunApart(const std::function<int()>& body);

}  // namespace quillmark
