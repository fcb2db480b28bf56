#pragma once
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/machine/host_fd.h"

namespace quillmark {

// The decoders (quillmark-unpack --serve, see decoder_requests.h) a process has started, each
// kept for the files after its first: at most one a thread that decodes at once. Each ends when
// the process lets it go, at its exit.
class DecoderPool {
 public:
  DecoderPool() = default;
  DecoderPool(const DecoderPool&) = delete;
  DecoderPool& operator=(const DecoderPool&) = delete;
  ~DecoderPool();

  // Decodes `input` into `output` and `errors` through an idle decoder of `tool`, or one started
  // now, and returns the wait status of the run, as RunProgramApart does. A decoder found gone
  // is replaced once; one that has not answered long after its run's ten seconds is killed,
  // and the run then ends as killed. Throws Failure 57 when no socket can be made.
  int Decode(const std::string& tool, const HostFd& input, const HostFd& output,
             const HostFd& errors);

 private:
  struct Decoder {
    pid_t pid = -1;
    HostFd socket;
  };
  static Decoder Start(const std::string& tool);
  static void End(Decoder& decoder);

  std::mutex mutex_;
  std::vector<Decoder> idle_;
};

// The running process's decoders.
DecoderPool& Decoders();

}  // namespace quillmark
