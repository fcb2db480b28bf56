#include "device_queries/search_record.h"

namespace quillmark {
namespace {

unsigned Word(const SearchRecord& record, std::size_t at) {
  return static_cast<std::uint8_t>(record[at]) | (static_cast<std::uint8_t>(record[at + 1]) << 8);
}

// Points the transfer area at `record` for one DOS search call and puts the caller's area
// back when the call is over, however it ends, so that the program's own file input and
// output never see the change.
class TransferAreaLoan {
 public:
  TransferAreaLoan(Dos& dos, SearchRecord& record) : dos_(dos), saved_(dos.TransferArea()) {
    dos.SetTransferArea(&record);
  }
  ~TransferAreaLoan() { dos_.SetTransferArea(saved_); }
  TransferAreaLoan(const TransferAreaLoan&) = delete;
  TransferAreaLoan& operator=(const TransferAreaLoan&) = delete;

 private:
  Dos& dos_;
  std::string* const saved_;
};

// DOS's carry flag as failed, told apart by its error code.
int Failed(SearchAnswer answer) {
  switch (answer) {
    case SearchAnswer::Found:
      return 0;
    case SearchAnswer::NoMoreFiles:
      return 1;
    case SearchAnswer::Unreadable:
      return kSearchUnreadable;
  }
  return kSearchUnreadable;
}

}  // namespace

int FindFirst(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes) {
  record.assign(kSearchRecordSize, ' ');
  const std::string asciiz = pattern + '\0';
  const TransferAreaLoan loan(dos, record);
  return Failed(dos.FindFirstFile(asciiz, searchAttributes));
}

int FindNext(Dos& dos, const std::string& /*pattern*/, SearchRecord& record,
             int /*searchAttributes*/) {
  if (record.size() != kSearchRecordSize) return 2;
  const TransferAreaLoan loan(dos, record);
  return Failed(dos.FindNextFile());
}

DirEntry ParseSearchRecord(const SearchRecord& record) {
  DirEntry entry;
  entry.attributes.bits = static_cast<std::uint8_t>(record[kFoundAttributeAt]);
  entry.stamp.time = static_cast<std::uint16_t>(Word(record, kFoundTimeAt));
  entry.stamp.date = static_cast<std::uint16_t>(Word(record, kFoundDateAt));
  entry.size = Word(record, kFoundSizeAt) | (Word(record, kFoundSizeAt + 2) << 16);
  const std::size_t end = record.find('\0', kFoundNameAt);
  entry.name =
      record.substr(kFoundNameAt, (end == std::string::npos ? record.size() : end) - kFoundNameAt);
  entry.name.resize(12, ' ');
  return entry;
}

}  // namespace quillmark
