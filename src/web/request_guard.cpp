/*
 * Holds the checks a request must pass: that its Host header names loopback, that a secret
 * matches, and that a form's token belongs to its session. RandomHex supplies the token key,
 * TokenOf derives a token from a session id, and Carries derives it again and compares the two
 * with SameSecret.
 */
#include "web/request_guard.h"

#include <nettle/hmac.h>
#include <sys/random.h>

#include <stdexcept>
#include <vector>

namespace quillmark {
namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
  }
  return text;
}

bool SameLowerCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

bool LoopbackHost(std::string_view host, int port) {
  std::string_view name = host;
  const std::size_t colon = host.rfind(':');
  // A bare "[::1]" also has a last colon, but no ']' before it, so it is all name; "[::1]:8080"
  // has one and is split. A host that starts with its only colon fails the '[' test first, so
  // host[colon - 1] is not read before the start.
  if (colon != std::string_view::npos && (host.front() != '[' || host[colon - 1] == ']')) {
    if (host.substr(colon + 1) != std::to_string(port)) return false;
    name = host.substr(0, colon);
  }
  return name == "127.0.0.1" || name == "[::1]" || SameLowerCase(name, "localhost");
}

bool SameSecret(std::string_view given, std::string_view expected) {
  // Every byte of the expected secret is looked at whatever the given one holds, so the time
  // taken says nothing of how much of it was right.
  unsigned difference = given.size() == expected.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char g = i < given.size() ? given[i] : '\0';
    difference |= static_cast<unsigned char>(g ^ expected[i]);
  }
  return difference == 0;
}

std::string RandomHex(std::size_t bytes) {
  std::vector<std::uint8_t> random(bytes);
  std::size_t got = 0;
  // getrandom may give fewer bytes than asked, so the rest is asked for until the buffer is full.
  while (got < bytes) {
    const ssize_t n = ::getrandom(random.data() + got, bytes - got, 0);
    if (n <= 0) throw std::runtime_error("the kernel gives no random bytes");
    got += static_cast<std::size_t>(n);
  }
  return Hex(random.data(), bytes);
}

// The key is the 64 hex characters themselves, not the 32 bytes they spell. A new key at each
// start ends the tokens of the run before.
SessionTokens::SessionTokens() : key_(RandomHex(32)) {}

std::string SessionTokens::TokenOf(std::string_view session) const {
  hmac_sha256_ctx context;
  hmac_sha256_set_key(&context, key_.size(), reinterpret_cast<const std::uint8_t*>(key_.data()));
  hmac_sha256_update(&context, session.size(),
                     reinterpret_cast<const std::uint8_t*>(session.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  hmac_sha256_digest(&context, sizeof digest, digest);
  return Hex(digest, sizeof digest);
}

bool SessionTokens::Carries(std::string_view session, std::string_view token) const {
  return SameSecret(token, TokenOf(session));
}

}  // namespace quillmark
