#include "platform/fixity/hasher.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace quillmark {
namespace {

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// A digest context for `type`, ready for the first bytes. libcrypto fails here only when it
// cannot allocate, or when the digest is not available, as a FIPS-only provider may refuse
// MD5: nothing the program can work around.
Context Start(const EVP_MD* type) {
  Context context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1)
    throw std::runtime_error("libcrypto cannot start a digest");
  return context;
}

std::string Hex(const unsigned char* bytes, unsigned int length) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0xF]);
  }
  return hex;
}

// The digest of what `context` was given, in hex; the context starts again.
std::string Take(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const EVP_MD* type = EVP_MD_CTX_get0_md(context);
  if (EVP_DigestFinal_ex(context, digest, &length) != 1 ||
      EVP_DigestInit_ex(context, type, nullptr) != 1) {
    throw std::runtime_error("libcrypto cannot finish a digest");
  }
  return Hex(digest, length);
}

}  // namespace

struct Hasher::Contexts {
  Context md5 = Start(EVP_md5());
  Context sha1 = Start(EVP_sha1());
  Context sha256 = Start(EVP_sha256());
};

Hasher::Hasher() : contexts_(std::make_unique<Contexts>()) {}
Hasher::~Hasher() = default;

void Hasher::Add(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  for (EVP_MD_CTX* context :
       {contexts_->md5.get(), contexts_->sha1.get(), contexts_->sha256.get()}) {
    if (EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1)
      throw std::runtime_error("libcrypto cannot digest");
  }
}

void Hasher::Add(std::string_view bytes) {
  Add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

Digests Hasher::Finish() {
  return {Take(contexts_->md5.get()), Take(contexts_->sha1.get()), Take(contexts_->sha256.get())};
}

Digests HashBytes(std::string_view bytes) {
  Hasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

}  // namespace quillmark
