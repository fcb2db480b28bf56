#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// Whether a request's Host header names this machine's loopback as a site listening on
// loopback at `port` must be named: 127.0.0.1, [::1] or localhost, with the port or without.
// Any other name is a page of another site that had its name point here (DNS rebinding).
bool LoopbackHost(std::string_view host, int port);

// Whether two secrets are the same, in a time that does not depend on where they differ.
bool SameSecret(std::string_view given, std::string_view expected);

// `bytes` random bytes from the kernel, as lowercase hex. Throws std::runtime_error when the
// kernel gives none.
std::string RandomHex(std::size_t bytes);

// The per-session token every write must carry: a keyed hash of the session's id under a
// key the server made at start, so that the server keeps no table of sessions and a token
// is good only for the session it was given to.
class SessionTokens {
 public:
  SessionTokens();  // a fresh random key
  explicit SessionTokens(std::string key) : key_(std::move(key)) {}
  std::string TokenOf(std::string_view session) const;
  bool Carries(std::string_view session, std::string_view token) const;

 private:
  std::string key_;
};

}  // namespace quillmark
