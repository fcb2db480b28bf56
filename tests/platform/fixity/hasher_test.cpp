#include "platform/fixity/hasher.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

// The test vectors of RFC 1321, RFC 3174 and FIPS 180-2.
TEST(Hasher, GivesTheStandardsOwnDigests) {
  struct Case {
    const char* name;
    std::string bytes;
    Digests digests;
  };
  const Case cases[] = {
      {"nothing",
       "",
       {"d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}},
      {"abc",
       "abc",
       {"900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}},
      {"a million a",
       std::string(1000000, 'a'),
       {"7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HashBytes(c.bytes), c.digests);
    // The same bytes in uneven pieces, then the hasher used again for the same bytes.
    Hasher hasher;
    for (std::size_t at = 0, piece = 1; at < c.bytes.size(); at += piece, piece = piece * 3 + 1)
      hasher.Add(std::string_view(c.bytes).substr(at, piece));
    EXPECT_EQ(hasher.Finish(), c.digests);
    hasher.Add(c.bytes);
    EXPECT_EQ(hasher.Finish(), c.digests);
  }
}

}  // namespace
}  // namespace quillmark
