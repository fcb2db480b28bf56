#include "platform/disk/short_name.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/cp437.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";

bool Forbidden(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
}

bool ValidPart(std::string_view part, std::size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  for (char c : part) {
    if (c == ' ' || c == '.' || Forbidden(c) || DosUpperOf(c) != c) return false;
  }
  return true;
}

// A DOS name text that is not a valid 8.3 name, split the way its ~N forms are built: the
// base without leading dots and with no dot inside, and its last extension cut to 3.
struct NumberedParts {
  std::string base;
  std::string extension;
};

NumberedParts PartsOf(std::string_view text) {
  while (!text.empty() && text.front() == '.') text.remove_prefix(1);
  const std::size_t dot = text.rfind('.');
  NumberedParts parts;
  for (char c : text.substr(0, dot)) {
    if (c != '.') parts.base += c;
  }
  if (dot != std::string_view::npos) parts.extension = std::string(text.substr(dot + 1, 3));
  return parts;
}

// The first characters of the base that a "~N" of `digits` digits leaves room for.
std::string Prefix(const NumberedParts& parts, std::size_t digits) {
  return parts.base.substr(0, 8 - (digits + 1));
}

std::string Numbered(const NumberedParts& parts, std::size_t digits, int n) {
  std::string name = Prefix(parts, digits) + "~" + std::to_string(n);
  if (!parts.extension.empty()) name += "." + parts.extension;
  return name;
}

// Hands out the lowest free ~N of each name. The names of one prefix, extension and number
// of digits share every candidate, and the names in use only grow, so each such family keeps
// the lowest number that may still be free: numbering a directory costs one step per name and
// per name in use, not a search from 1 for every name.
class Numbering {
 public:
  explicit Numbering(std::unordered_set<std::string>& used) : used_(used) {}

  std::string Next(std::string_view text) {
    const NumberedParts parts = PartsOf(text);
    for (std::size_t digits = 1, first = 1;; ++digits, first *= 10) {
      const std::string family =
          Prefix(parts, digits) + '\0' + parts.extension + '\0' + std::to_string(digits);
      int& n = next_.try_emplace(family, static_cast<int>(first)).first->second;
      for (; n < static_cast<int>(first * 10); ++n) {
        std::string candidate = Numbered(parts, digits, n);
        if (used_.insert(candidate).second) {
          ++n;
          return candidate;
        }
      }
    }
  }

 private:
  std::unordered_set<std::string>& used_;
  std::unordered_map<std::string, int> next_;
};

}  // namespace

bool IsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return ValidPart(name, 8);
  return ValidPart(name.substr(0, dot), 8) && ValidPart(name.substr(dot + 1), 3);
}

std::string DosNameText(std::string_view hostName) {
  std::string out;
  for (char c : DosUpper(Utf8ToCp437(hostName, '_'))) {
    if (c == ' ') continue;
    out += Forbidden(c) ? '_' : c;
  }
  return out;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& hostNames) {
  std::vector<std::string> names(hostNames.size());
  std::unordered_set<std::string> used;
  std::vector<std::string> texts;
  texts.reserve(hostNames.size());
  for (const std::string& host : hostNames) texts.push_back(DosNameText(host));
  // Names that are already 8.3 keep them before any ~N is handed out, so that a later
  // numbered name can never take the name of a file that has it of its own.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (IsShortName(texts[i]) && used.insert(texts[i]).second) names[i] = texts[i];
  }
  Numbering numbering(used);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (names[i].empty()) names[i] = numbering.Next(texts[i]);
  }
  return names;
}

}  // namespace quillmark
