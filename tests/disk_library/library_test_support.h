#pragma once
#include <gtest/gtest.h>

#include <string>

#include "records/catalogue.h"
#include "support/golden.h"

namespace quillmark::testing {

// A scratch folder of the running test's own, for its library file.
inline std::string LibraryScratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ScratchDirectory(std::string("disk_library/") + info->test_suite_name() + "." +
                          info->name());
}

// A catalogue of `count` files named FILEn.TXT, each n bytes, as a read leaves it.
inline Catalogue SmallCatalogue(const std::string& volume, int count) {
  Catalogue catalogue;
  catalogue.disk.volume = volume;
  catalogue.disk.readDate = CalendarDate{2026, 12, 20};
  catalogue.disk.totalBytes = 1457664;
  catalogue.disk.freeBytes = 1000000;
  catalogue.disk.filesRead = count;
  for (int n = 1; n <= count; ++n) {
    FileEntry& entry = catalogue.row(n);
    entry.name = "FILE" + std::to_string(n) + ".TXT";
    entry.name.resize(12, ' ');  // padded at the end, as a read leaves its names
    entry.size = static_cast<std::uint32_t>(n);
    entry.date = 0x5A21;
    entry.time = 0x6000;
    entry.attributes.bits = 0x20;
  }
  catalogue.count = count;
  return catalogue;
}

}  // namespace quillmark::testing
