#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

// Reads the items of a configuration file one by one, the way DOS sequential input reads
// them: an item ends at a comma or a line end, a double quote opens an item that may hold
// both. A Ctrl-Z byte ends the file, as DOS text files end.
class ConfigItemReader {
 public:
  explicit ConfigItemReader(std::string_view fileBytes);

  bool AtEnd() const { return position_ == bytes_.size(); }

  // The next item. Throws Failure 62 when the file has no more input.
  std::string ReadItem();

 private:
  std::string ReadQuoted();
  std::string ReadPlain();
  void SkipBlanks();
  void ConsumeItemEnd();
  bool At(char c) const { return !AtEnd() && bytes_[position_] == c; }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace quillmark
