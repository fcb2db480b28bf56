/*
 * Compares test output with stored files, turns printer bytes into readable text and prepares
 * scratch directories. Golden files live under the source tree and scratch files under the build
 * tree.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillmark::testing {
namespace {

// Indexed by the byte itself, so the order must hold: entry 27 is ESC.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(QM_SOURCE_DIR) / "tests/golden" / name;
  const char* update = std::getenv("QM_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT returns from this function only; the calling test goes on.
  ASSERT_TRUE(in) << "missing golden file " << path << " (run with QM_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "differs from golden file " << path;
}

std::string ReadableBytes(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast a byte above 127 could be negative and index before the table.
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "<CR><LF>\n";
      ++i;
    } else if (b < 32) {
      out += std::string("<") + kControlNames[b] + ">";
    } else if (b > 126 || b == '<') {
      // A literal '<' becomes <60>, so that text cannot be taken for a code name.
      out += "<" + std::to_string(b) + ">";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string ScratchDirectory(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(QM_BINARY_DIR) / "scratch" / name;
  // Removing a directory that does not exist is no error. Tests sharing a name would wipe each
  // other's files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace quillmark::testing
