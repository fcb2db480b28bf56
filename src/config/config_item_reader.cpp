#include "config/config_item_reader.h"

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z, which old editors appended to text files

}  // namespace

ConfigItemReader::ConfigItemReader(std::string_view fileBytes)
    : bytes_(fileBytes.substr(0, fileBytes.find(kEndOfFile))) {}

std::string ConfigItemReader::ReadItem() {
  if (AtEnd()) throw Failure(DosError::InputPastEnd);
  SkipBlanks();
  std::string item = At('"') ? ReadQuoted() : ReadPlain();
  ConsumeItemEnd();
  return item;
}

std::string ConfigItemReader::ReadQuoted() {
  ++position_;
  const std::size_t close = bytes_.find('"', position_);
  const std::size_t end = close == std::string_view::npos ? bytes_.size() : close;
  std::string item(bytes_.substr(position_, end - position_));
  position_ = close == std::string_view::npos ? end : end + 1;
  // Blanks after the closing quote belong to no item; anything else but a comma or a line
  // end begins the next one.
  SkipBlanks();
  return item;
}

std::string ConfigItemReader::ReadPlain() {
  std::string item;
  // A line feed ends an item too, so that a file saved with Linux line ends reads line by
  // line; a file with DOS line ends reads the same either way.
  for (; !AtEnd() && !At(',') && !At('\r') && !At('\n'); ++position_) {
    if (bytes_[position_] != '\0') item += bytes_[position_];
  }
  return item;
}

void ConfigItemReader::SkipBlanks() {
  while (At(' ')) ++position_;
}

void ConfigItemReader::ConsumeItemEnd() {
  if (At(',') || At('\n')) {
    ++position_;
  } else if (At('\r')) {
    ++position_;
    if (At('\n')) ++position_;
  }
}

}  // namespace quillmark
