// Any bytes a library file may hold: opening it (migrating and marking it where it needs to)
// and reading back every disk, its reads, its checksums, the event log, the duplicates and a
// search either works or fails with LibraryFault, never otherwise. The seeds under fuzz/seeds are
// library files the real tools made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "disk_library/disk_library.h"
#include "disk_library/library_queries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quillmark::SqliteApi sqlite;
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("library_open_fuzz-" + std::to_string(::getpid())))
          .string();
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path + companion);
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    quillmark::DiskLibrary library(sqlite, path, quillmark::DiskLibrary::Access::ReadExisting);
    for (const quillmark::DiskSummary& disk : quillmark::ListDisks(library.database())) {
      quillmark::ReadOfDisk(library.database(), disk.id);
      quillmark::ReadHistory(library.database(), disk.id);
      quillmark::FixityOfDisk(library.database(), disk.id);
    }
    quillmark::Events(library.database(), std::nullopt);
    quillmark::Duplicates(library.database());
    quillmark::Search(library.database(), "seed");
    quillmark::Search(library.database(), "*.TXT");
  } catch (const quillmark::LibraryFault&) {
  }
  return 0;
}
