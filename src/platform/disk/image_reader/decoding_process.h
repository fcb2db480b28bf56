#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Runs the program `path` in a process of its own, `input`, `output` and `errors` its
// standard input, output and error, as RunApart runs a body that execs it: its signals at
// their defaults and none blocked, killed after ten seconds. It is started without a copy of
// this process (posix_spawn), so a process of many threads and much memory starts it as fast
// as a small one, and its other threads are not held up while it starts. Returns its wait
// status; a program that cannot be started ends as a shell's missing command does (127).
// Throws Failure 57 when its end cannot be waited for.
int RunProgramApart(const std::string& path, int input, int output, int errors);

// Starts `arguments` (the program's path first) as RunProgramApart does, but neither waits for
// it nor kills it: returns its process id, or -1 when it cannot be started.
pid_t SpawnApart(const std::vector<std::string>& arguments, int input, int output, int errors);

// How a program that could not be started ends, as a shell ends for a missing command.
inline constexpr int kNotStarted = 127 << 8;

}  // namespace quillmark
