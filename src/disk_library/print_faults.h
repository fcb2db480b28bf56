#pragma once
#include <string>

#include "disk_library/sqlite.h"

namespace quillmark {

// A print job that the spooler of a port took and later ended without printing it.
struct PrintFaultRecord {
  std::string notedAt;     // when the program learnt of it, as LibraryTimestamp writes it
  std::string portTarget;  // what the port printed to ("cups:labels")
  std::string job;         // as the spooler names it ("labels-12")
  std::string ended;       // "aborted" or "cancelled"
};

// Records the fault in the library's print_fault table, in one transaction. Throws
// LibraryFault where the file cannot be written.
void RecordPrintFault(Database& database, const PrintFaultRecord& fault);

}  // namespace quillmark
