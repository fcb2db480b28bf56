#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark::testing {

// Epson codes as a working configuration holds them.
inline std::string ConfigFile(const std::string& drive, int port = 1) {
  return "4.8\r\nN\r\n" + drive + "\r\n1\r\n1\r\n" + std::to_string(port) +
         "\r\n027087049\r\n027087048\r\n015\r\n018\r\n027069\r\n027070\r\n027083049\r\n"
         "027084\r\n027051018\r\n027064\r\nLabels by Quillmark\r\n";
}

// A program run on the scripted machine: a home directory with QUILMARK.CFG, drive A a host
// directory, both printer ports files. The App is built when a test first asks for it, after
// it has set up the home directory and the machine.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = ScratchDirectory(std::string("app/") + info->test_suite_name() + "." + info->name());
    home = root + "/home";
    disk = root + "/disk";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(disk);
    WriteFile(home + "/QUILMARK.CFG", ConfigFile("A"));
    environment = {"HOME=/root",
                   "QM4=" + home,
                   "QM4_A=" + disk,
                   "QM4_B=" + root + "/none",
                   "QM4_LPT1=" + root + "/LPT1.PRN",
                   "QM4_LPT2=" + root + "/LPT2.PRN"};
  }

  App& app() {
    if (!app_) {
      machine.SetEnvironment(environment);
      app_ = std::make_unique<App>(machine, library);
    }
    return *app_;
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string Printed(int port) { return ReadFile(root + "/LPT" + std::to_string(port) + ".PRN"); }

  std::string root, home, disk;
  std::vector<std::string> environment;
  ScriptedMachine machine;
  LibraryService library;  // off unless a test opens it

 private:
  std::unique_ptr<App> app_;
};

}  // namespace quillmark::testing
