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

// An anonymous file in memory, which may be sealed. Throws Failure 57 when none can be made.
HostFd MemoryFile();
// Seals `file` so that it can be neither written nor resized, and turns it back to its start:
// what maps it then can be sure its bytes stay. Throws Failure 57 when it cannot be sealed.
void Seal(const HostFd& file);
// `bytes` in a sealed file in memory, read from its start. Throws Failure 57 when none can
// be made.
HostFd SealedMemoryFile(std::string_view bytes);
// Every byte of `file` in a sealed file in memory, copied a chunk at a time, never held whole
// in this process. Throws Failure 72 when it holds more than `limit` bytes, 57 when no file
// in memory can be made, and as SectorSource::ReadAt does.
HostFd SealedCopy(SectorSource& file, std::size_t limit);

// Runs `body` in a child process, which ends with what `body` returns, and returns the
// child's wait status. The child dies of its signals as a plain process does (the program's
// own handlers would put the terminal, which the program still holds, back as if it had
// ended), and of an alarm after ten seconds: a floppy's container decodes in a fraction of a
// second, an archive of a Zip disk's image in one or two. `body` calls only what is safe between
// fork and exec where it execs. Throws Failure 57 when no child can be made.
int RunApart(const std::function<int()>& body);

}  // namespace quillmark
