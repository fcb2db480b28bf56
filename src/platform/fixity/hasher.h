#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/disk/digests.h"

namespace quillmark {

// MD5, SHA-1 and SHA-256 of bytes handed over piece by piece, through nettle.
class Hasher {
 public:
  Hasher();
  ~Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void Add(std::span<const std::uint8_t> bytes);
  void Add(std::string_view bytes);
  // The digests of every byte added; the hasher then starts again from nothing.
  Digests Finish();

 private:
  struct Contexts;
  std::unique_ptr<Contexts> contexts_;
};

// The digests of `bytes` in one piece.
Digests HashBytes(std::string_view bytes);

}  // namespace quillmark
