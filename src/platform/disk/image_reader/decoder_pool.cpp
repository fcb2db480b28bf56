#include "platform/disk/image_reader/decoder_pool.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "platform/disk/image_reader/decoder_requests.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

// A decoder's run is killed by its own alarm after ten seconds, and answered at once: a
// decoder still silent well after that is stuck itself.
constexpr std::chrono::seconds kAnswerWait{15};

}  // namespace

DecoderPool::~DecoderPool() {
  for (Decoder& decoder : idle_) End(decoder);
}

DecoderPool::Decoder DecoderPool::Start(const std::string& tool) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    throw Failure(DosError::DeviceIoError);
  }
  Decoder decoder{-1, HostFd(ends[0])};
  const HostFd theirs(ends[1]);
  const HostFd nowhere(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!nowhere) throw Failure(DosError::DeviceIoError);
  decoder.pid = SpawnApart({tool, "--serve"}, theirs.get(), nowhere.get(), nowhere.get());
  return decoder;
}

// Closing its socket ends a decoder, which is then waited for.
void DecoderPool::End(Decoder& decoder) {
  decoder.socket.Close();
  if (decoder.pid < 0) return;
  RetryInterrupted([&] { return ::waitpid(decoder.pid, nullptr, 0); });
  decoder.pid = -1;
}

int DecoderPool::Decode(const std::string& tool, const HostFd& input, const HostFd& output,
                        const HostFd& errors) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Decoder decoder;
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        decoder = std::move(idle_.back());
        idle_.pop_back();
      }
    }
    if (!decoder.socket) decoder = Start(tool);
    if (decoder.pid < 0) return kNotStarted;
    DecoderAnswer answer{DecoderAnswer::Kind::Gone};
    if (SendDecoderRequest(decoder.socket.get(), input.get(), output.get(), errors.get())) {
      answer = ReceiveDecoderAnswer(decoder.socket.get(), kAnswerWait);
    }
    if (answer.kind == DecoderAnswer::Kind::Given) {
      std::lock_guard lock(mutex_);
      idle_.push_back(std::move(decoder));
      return answer.status;
    }
    if (answer.kind == DecoderAnswer::Kind::Silent) {
      // Stuck itself: its run ends as a killed run does.
      ::kill(decoder.pid, SIGKILL);
      End(decoder);
      return SIGKILL;
    }
    End(decoder);
  }
  return kNotStarted;
}

DecoderPool& Decoders() {
  static DecoderPool decoders;
  return decoders;
}

}  // namespace quillmark
