#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/configuration_text.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "support/golden.h"

namespace quillmark {

// A configuration with every field different, so a value in the wrong field shows.
inline ConfigurationText SampleText() {
  ConfigurationText s;
  s.volumePrompt = "N";
  s.driveLetter = "A";
  s.labelFormat = "2";
  s.labelSize = "4";
  s.printerPort = "1";
  s.codes = {"027087001", "027087000", "015",    "018",       "027069",
             "027070",    "027083001", "027084", "027051015", "027064"};
  s.tagline = "Backed up by Quillmark";
  return s;
}

// A real home directory for configuration files: a scratch directory of its own for the
// running test, seen by the program as drive C's root.
struct ConfigHome {
  ConfigHome()
      : host(testing::ScratchDirectory(
            std::string("config/") +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        drives({"QM4_C=" + host}),
        dos(drives),
        files(drives) {}

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(std::filesystem::path(host) / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(host) / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(host) / name);
  }
  std::size_t FileCount() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host)) ++count;
    return count;
  }

  std::string host;
  Drives drives;
  Dos dos;
  DosFiles files;
  std::string homeDir = "C:\\";
};

}  // namespace quillmark
