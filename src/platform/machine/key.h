#pragma once
#include <cstdint>
#include <string>

namespace quillmark {

// One polled key, as the keyboard gives it: nothing, one character, or an extended key
// (character 0 followed by its scan code). A paste from the terminal comes as one key of its
// own, its text from Machine::PastedText(), so that a field takes it whole or not at all. A
// character typed that CP437 has no form for (the euro sign) is a key no place takes, so
// that it is refused as any other unknown key is.
struct Key {
  enum class Kind : std::uint8_t { None, Char, Extended, Paste, Foreign };

  Kind kind = Kind::None;
  std::uint8_t code = 0;  // the CP437 character, or the scan code of an extended key

  static constexpr Key None() { return {}; }
  static constexpr Key Char(std::uint8_t c) { return {Kind::Char, c}; }
  static constexpr Key Extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
  static constexpr Key Paste() { return {Kind::Paste, 0}; }
  static constexpr Key Foreign() { return {Kind::Foreign, 0}; }

  constexpr bool IsNone() const { return kind == Kind::None; }
  constexpr bool IsChar(std::uint8_t c) const { return kind == Kind::Char && code == c; }
  constexpr bool IsExtended(std::uint8_t scan) const {
    return kind == Kind::Extended && code == scan;
  }

  // The key as the two-byte text a DOS key poll returns: "", "c" or "\0" + scan code.
  // A paste has none; a foreign character reads as an extended key without a scan code.
  std::string Text() const {
    switch (kind) {
      case Kind::None:
      case Kind::Paste:
        return "";
      case Kind::Char:
        return std::string(1, static_cast<char>(code));
      case Kind::Extended:
      case Kind::Foreign:
        return std::string{'\0', static_cast<char>(code)};
    }
    return "";
  }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Characters and scan codes the program tests.
namespace keys {
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlT = 20;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;
}  // namespace keys

namespace scan {
constexpr std::uint8_t kAltD = 32;
constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
}  // namespace scan

}  // namespace quillmark
