#include "disk_library/print_faults.h"

namespace quillmark {

void RecordPrintFault(Database& database, const PrintFaultRecord& fault) {
  Transaction step(database, Durability::Synced);  // a lost job is told once: keep it
  database
      .Prepare(
          "INSERT INTO print_fault (noted_at, port_target, job, ended) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, fault.notedAt)
      .Bind(2, fault.portTarget)
      .Bind(3, fault.job)
      .Bind(4, fault.ended)
      .Run();
  step.Commit();
}

}  // namespace quillmark
