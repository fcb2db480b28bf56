#include "platform/fixity/hasher.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <thread>

namespace quillmark {
namespace {

// The least piece whose three digests are worth a thread each.
constexpr std::size_t kSharedPieceBytes = 256 * 1024;

std::string Hex(const std::uint8_t* bytes, std::size_t length) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0xF]);
  }
  return hex;
}

}  // namespace

struct Hasher::Contexts {
  md5_ctx md5;
  sha1_ctx sha1;
  sha256_ctx sha256;
  Contexts() {
    md5_init(&md5);
    sha1_init(&sha1);
    sha256_init(&sha256);
  }
};

Hasher::Hasher() : contexts_(std::make_unique<Contexts>()) {}
Hasher::~Hasher() = default;

void Hasher::Add(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  Contexts& c = *contexts_;
  const auto md5 = [&] { md5_update(&c.md5, bytes.size(), bytes.data()); };
  const auto sha1 = [&] { sha1_update(&c.sha1, bytes.size(), bytes.data()); };
  if (bytes.size() < kSharedPieceBytes) {
    md5();
    sha1();
    sha256_update(&c.sha256, bytes.size(), bytes.data());
    return;
  }
  // A large piece, as a whole image is read, is digested three ways at once, each on a
  // processor of its own: the three take the time of the slowest.
  std::thread md5Thread(md5), sha1Thread(sha1);
  sha256_update(&c.sha256, bytes.size(), bytes.data());
  md5Thread.join();
  sha1Thread.join();
}

void Hasher::Add(std::string_view bytes) {
  Add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Each digest function puts its context back to the start, ready for the next bytes.
Digests Hasher::Finish() {
  Contexts& c = *contexts_;
  std::uint8_t md5[MD5_DIGEST_SIZE], sha1[SHA1_DIGEST_SIZE], sha256[SHA256_DIGEST_SIZE];
  md5_digest(&c.md5, sizeof md5, md5);
  sha1_digest(&c.sha1, sizeof sha1, sha1);
  sha256_digest(&c.sha256, sizeof sha256, sha256);
  return {Hex(md5, sizeof md5), Hex(sha1, sizeof sha1), Hex(sha256, sizeof sha256)};
}

Digests HashBytes(std::string_view bytes) {
  Hasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

}  // namespace quillmark
