#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/failure_handler.h"
#include "catalogue/read_drive.h"
#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "support/golden.h"
#include "support/scripted_machine.h"
#include "ui/console.h"

namespace quillmark::testing {

// The demo as a user meets it: the floppy demo/make-floppy.sh makes is drive A (and B), the
// demo home is drive H, today is the day the demo's labels carry, and the failure handler is
// armed as a Read Drive arms it. Each test has a scratch directory of its own, since ctest
// runs them side by side.
class DemoFloppy : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string make = std::string(QM_SOURCE_DIR) + "/demo/make-floppy.sh";
    ASSERT_EQ(std::system(("'" + make + "' '" + image + "' >/dev/null").c_str()), 0);
    machine.SetToday({1993, 4, 12});
    failures.Arm();
  }

  // Reads the configuration `name` of the demo home into `settings` and the floppy into
  // `catalogue`, as Read Drive does.
  void ReadDemo(const std::string& name = "QUILMARK.CFG") {
    ReadConfiguration(files, "H:\\" + name, settings);
    ReadDrive(console, catalogue, settings, {dos, files, failures, machine.Today()});
  }

  std::string directory = ScratchDirectory(
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
      "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string image = directory + "/demo.img";
  Drives drives{
      {"QM4_A=" + image, "QM4_B=" + image, std::string("QM4_H=") + QM_SOURCE_DIR + "/demo/home"}};
  Dos dos{drives};
  DosFiles files{drives};
  ScriptedMachine machine;
  Console console{machine};
  Settings settings;
  Catalogue catalogue;
  FailureHandler failures{console, settings.driveLetter};
};

}  // namespace quillmark::testing
