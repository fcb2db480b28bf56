#include "platform/disk/short_name.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/text/cp437.h"

namespace quillmark {
namespace {

struct CasePair {
  char lower;
  char upper;
};
constexpr CasePair kCp437Cases[] = {
    {'\x81', '\x9A'}, {'\x82', '\x90'}, {'\x84', '\x8E'}, {'\x86', '\x8F'},
    {'\x87', '\x80'}, {'\x91', '\x92'}, {'\x94', '\x99'}, {'\xA4', '\xA5'},
};

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";

bool Forbidden(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
}

char UpperOf(char c) {
  for (const CasePair& p : kCp437Cases) {
    if (p.lower == c) return p.upper;
  }
  return UpperCase(c);
}

bool ValidPart(std::string_view part, std::size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  for (char c : part) {
    if (c == ' ' || c == '.' || Forbidden(c) || UpperOf(c) != c) return false;
  }
  return true;
}

// The ~N form of a DOS name text that is not a valid 8.3 name.
std::string Numbered(std::string_view text, int n) {
  while (!text.empty() && text.front() == '.') text.remove_prefix(1);
  const std::size_t dot = text.rfind('.');
  std::string base;
  for (char c : text.substr(0, dot)) {
    if (c != '.') base += c;
  }
  const std::string extension =
      dot == std::string_view::npos ? "" : std::string(text.substr(dot + 1, 3));
  const std::string tail = "~" + std::to_string(n);
  std::string name = base.substr(0, 8 - tail.size()) + tail;
  if (!extension.empty()) name += "." + extension;
  return name;
}

}  // namespace

std::string DosUpper(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = UpperOf(c);
  return out;
}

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
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!names[i].empty()) continue;
    for (int n = 1; names[i].empty(); ++n) {
      std::string candidate = Numbered(texts[i], n);
      if (used.insert(candidate).second) names[i] = std::move(candidate);
    }
  }
  return names;
}

}  // namespace quillmark
