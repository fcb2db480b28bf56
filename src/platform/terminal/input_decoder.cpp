#include "platform/terminal/input_decoder.h"

#include <algorithm>

#include "platform/machine/video_page.h"
#include "platform/text/cp437.h"
#include "platform/text/typed_text.h"

namespace quillmark {
namespace {

constexpr unsigned char kEscByte = 0x1B;

constexpr unsigned char kBelByte = 0x07;
// The 8-bit forms of the string introducers (DCS, OSC, PM, APC) and of the string end (ST).
constexpr unsigned char kC1Dcs = 0x90, kC1Osc = 0x9D, kC1Pm = 0x9E, kC1Apc = 0x9F, kC1St = 0x9C;

// After ESC: an operating system command (a reply such as a colour), a device control string,
// an application program command, a privacy message.
bool StartsControlString(unsigned char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^';
}

// A bracketed paste is sent between ESC [ 200 ~ and this.
constexpr std::string_view kPasteEnd = "\x1b[201~";
// More than any field holds; a longer paste is not kept, only refused.
constexpr std::size_t kMaxPasteBytes = 4096;
// A paste arrives at once; this long without a byte, its end mark was lost.
constexpr double kPasteGapSeconds = 0.5;

// The paste as CP437 characters a field can take, or nothing (see Machine::PastedText()): the
// line ends a copied line brings with it are left off, any other is refused.
std::optional<std::string> PastedCharacters(std::string_view utf8) {
  while (!utf8.empty() && (utf8.back() == '\r' || utf8.back() == '\n')) utf8.remove_suffix(1);
  return TypedText(utf8);
}

// The scan codes a PC keyboard gives for one key alone and with Shift, Ctrl or Alt held.
struct ModifiedScans {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr ModifiedScans kUpKey{scan::kUp, scan::kUp, 141, 152};
constexpr ModifiedScans kDownKey{scan::kDown, scan::kDown, 145, 160};
constexpr ModifiedScans kLeftKey{scan::kLeft, scan::kLeft, scan::kCtrlLeft, 155};
constexpr ModifiedScans kRightKey{scan::kRight, scan::kRight, scan::kCtrlRight, 157};
constexpr ModifiedScans kHomeKey{scan::kHome, scan::kHome, 119, 151};
constexpr ModifiedScans kEndKey{scan::kEnd, scan::kEnd, 117, 159};
constexpr ModifiedScans kPgUpKey{scan::kPgUp, scan::kPgUp, 132, 153};
constexpr ModifiedScans kPgDnKey{scan::kPgDn, scan::kPgDn, 118, 161};
constexpr ModifiedScans kInsKey{scan::kIns, scan::kIns, 146, 162};
constexpr ModifiedScans kDelKey{scan::kDel, scan::kDel, 147, 163};
constexpr ModifiedScans kBackTabKey{15, 15, 15, 15};

// F1-F10 are 59-68, with Shift 84-93, Ctrl 94-103, Alt 104-113; F11 and F12 came later and
// sit apart.
constexpr ModifiedScans FunctionKey(int n) {
  if (n == 11) return {scan::kF11, 135, 137, 139};
  if (n == 12) return {scan::kF12, 136, 138, 140};
  const auto offset = static_cast<std::uint8_t>(n - 1);
  return {static_cast<std::uint8_t>(scan::kF1 + offset), static_cast<std::uint8_t>(84 + offset),
          static_cast<std::uint8_t>(94 + offset), static_cast<std::uint8_t>(104 + offset)};
}

// Keys named by the final letter: ESC [ X, ESC O X, ESC [ 1 ; m X.
struct LetterKey {
  char final;
  ModifiedScans scans;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', kUpKey},         {'B', kDownKey},       {'C', kRightKey},      {'D', kLeftKey},
    {'H', kHomeKey},       {'F', kEndKey},        {'P', FunctionKey(1)}, {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)}, {'S', FunctionKey(4)}, {'Z', kBackTabKey},
};

// The Linux console's F1-F5: ESC [ [ A..E.
constexpr LetterKey kLinuxFunctionKeys[] = {
    {'A', FunctionKey(1)}, {'B', FunctionKey(2)}, {'C', FunctionKey(3)},
    {'D', FunctionKey(4)}, {'E', FunctionKey(5)},
};

// Keys named by a number: ESC [ n ~ and ESC [ n ; m ~ (VT220, xterm, the Linux console).
struct NumberKey {
  int number;
  ModifiedScans scans;
};
constexpr NumberKey kNumberKeys[] = {
    {1, kHomeKey},        {2, kInsKey},          {3, kDelKey},          {4, kEndKey},
    {5, kPgUpKey},        {6, kPgDnKey},         {7, kHomeKey},         {8, kEndKey},
    {11, FunctionKey(1)}, {12, FunctionKey(2)},  {13, FunctionKey(3)},  {14, FunctionKey(4)},
    {15, FunctionKey(5)}, {17, FunctionKey(6)},  {18, FunctionKey(7)},  {19, FunctionKey(8)},
    {20, FunctionKey(9)}, {21, FunctionKey(10)}, {23, FunctionKey(11)}, {24, FunctionKey(12)},
};

// Alt+letter and Alt+digit give 0 and the key's position on the keyboard.
constexpr std::uint8_t kAltLetterScans[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};
constexpr std::uint8_t kAltDigitScans[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

// The xterm modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). DOS has no Shift
// form of the cursor keys, and Ctrl wins over Alt as the BIOS lets it.
std::uint8_t PickScan(const ModifiedScans& scans, int parameter) {
  const int modifier = std::max(parameter - 1, 0);
  if (modifier & 4) return scans.ctrl;
  if (modifier & (2 | 8)) return scans.alt;
  return modifier & 1 ? scans.shift : scans.plain;
}

// The scans of the entry named `name` in a key table, if it holds one.
template <typename Table, typename Name>
const ModifiedScans* FindKey(const Table& table, Name name) {
  for (const auto& [entryName, scans] : table) {
    if (entryName == name) return &scans;
  }
  return nullptr;
}

}  // namespace

InputDecoder::InputDecoder(double escapeDelaySeconds) : escapeDelay_(escapeDelaySeconds) {}

void InputDecoder::Feed(std::string_view bytes, double now) {
  // Bytes that waited longer than the delay are settled before the new ones are read, so a
  // '[' typed well after an Esc is a character of its own.
  Tick(now);
  for (const char byte : bytes) {
    Step(static_cast<unsigned char>(byte));
    lastByteAt_ = now;
  }
}

void InputDecoder::Tick(double now) {
  const std::optional<double> deadline = Deadline();
  if (!deadline || now < *deadline) return;
  if (state_ == State::Paste) {
    // What came may be the head of a paste cut short: refused, never typed.
    pasteRefused_ = true;
    return FinishPaste();
  }
  if (state_ == State::ControlString && stringEmpty_ && stringIntroducer_ != 0) {
    // Nothing followed: the keys that send these bytes, Alt+Shift+P or Esc and a character.
    if (stringIntroducer_ == 'P') {
      Emit(Key::Extended(kAltLetterScans['P' - 'A']));
    } else {
      Emit(Key::Char(keys::kEsc));
      Emit(Key::Char(static_cast<std::uint8_t>(stringIntroducer_)));
    }
  }
  if (state_ == State::Escape) {
    Emit(Key::Char(keys::kEsc));
  } else if (state_ == State::Sequence && sequence_.ss3 && !sequence_.started) {
    Emit(Key::Extended(kAltLetterScans['O' - 'A']));  // Alt+Shift+O sends the SS3 prefix
  }
  // Whatever else waits is the cut-off head of a sequence: it is dropped, not typed.
  state_ = State::Ground;
}

std::optional<InputEvent> InputDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

std::optional<double> InputDecoder::Deadline() const {
  // A split UTF-8 character needs no deadline: left alone it would be dropped anyway.
  if (state_ == State::Ground || state_ == State::Utf8) return std::nullopt;
  return lastByteAt_ + (state_ == State::Paste ? kPasteGapSeconds : escapeDelay_);
}

void InputDecoder::Step(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      return StepGround(byte);
    case State::Escape:
      return StepEscape(byte);
    case State::Sequence:
      return StepSequence(byte);
    case State::LinuxFunction:
      return StepLinuxFunction(byte);
    case State::X10Mouse:
      return StepX10Mouse(byte);
    case State::Utf8:
      return StepUtf8(byte);
    case State::Paste:
      return StepPaste(byte);
    case State::ControlString:
      return StepControlString(byte);
    case State::ControlStringEscape:
      return StepControlStringEscape(byte);
  }
}

void InputDecoder::StepGround(unsigned char byte) {
  if (byte == kEscByte) {
    state_ = State::Escape;
  } else if (byte == '\r' || byte == '\n') {
    Emit(Key::Char(keys::kEnter));
  } else if (byte == 0x7F || byte == 0x08) {
    Emit(Key::Char(keys::kBackspace));
  } else if (byte == 0) {
    Emit(Key::Extended(3));  // Ctrl+@, as the BIOS gives it
  } else if (byte < 0x80) {
    Emit(Key::Char(byte));
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    const int length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    utf8_ = {static_cast<char32_t>(byte & (0x7F >> length)),
             length == 2   ? 0x80u
             : length == 3 ? 0x800u
                           : 0x10000u,
             length - 1};
    state_ = State::Utf8;
  } else if (byte == kC1Dcs || byte == kC1Osc || byte == kC1Pm || byte == kC1Apc) {
    StartControlString(0);
  }
  // Other bytes above 127 cannot start a UTF-8 character and are dropped.
}

void InputDecoder::StepEscape(unsigned char byte) {
  state_ = State::Ground;
  if (byte == '[' || byte == 'O') return StartSequence(byte == 'O');
  if (StartsControlString(byte)) return StartControlString(static_cast<char>(byte));
  if (byte >= 'a' && byte <= 'z') return Emit(Key::Extended(kAltLetterScans[byte - 'a']));
  if (byte >= 'A' && byte <= 'Z') return Emit(Key::Extended(kAltLetterScans[byte - 'A']));
  if (byte >= '0' && byte <= '9') return Emit(Key::Extended(kAltDigitScans[byte - '0']));
  // Anything else after an Esc is the Esc key followed by a key of its own.
  Emit(Key::Char(keys::kEsc));
  StepGround(byte);
}

void InputDecoder::StartSequence(bool ss3) {
  sequence_ = {};
  sequence_.ss3 = ss3;
  state_ = State::Sequence;
}

void InputDecoder::StepSequence(unsigned char byte) {
  Sequence& s = sequence_;
  if (byte < 0x20 || byte > 0x7E) {
    // A control or non-ASCII byte cannot be part of a sequence: the sequence was cut short
    // and the byte is read afresh.
    state_ = State::Ground;
    return StepGround(byte);
  }
  if (!s.ss3 && !s.started && byte == '[') {
    state_ = State::LinuxFunction;
  } else if (!s.ss3 && !s.started && byte == 'M') {
    state_ = State::X10Mouse;
  } else if (byte >= 0x40) {
    state_ = State::Ground;
    FinishSequence(byte);
  } else if (byte < 0x30) {
    s.started = true;
    s.unknown = true;  // no key the program knows has intermediate bytes
  } else if (byte >= '<' && !s.started) {
    s.started = true;
    s.marker = static_cast<char>(byte);
  } else if (byte >= '<' || byte == ':') {
    s.unknown = true;  // a late marker, or sub-parameters
  } else {
    s.started = true;
    if (s.count == 0) s.count = 1;
    if (byte == ';') {
      if (s.count == static_cast<int>(s.params.size())) {
        s.unknown = true;
      } else {
        ++s.count;
      }
    } else {
      int& parameter = s.params[s.count - 1];
      parameter = std::min(parameter * 10 + (byte - '0'), 9999);
    }
  }
}

void InputDecoder::FinishSequence(unsigned char final) {
  const Sequence& s = sequence_;
  if (s.unknown) return;
  if (s.marker == '<') {
    if (!s.ss3 && s.count == 3 && (final == 'M' || final == 'm')) {
      ApplyMouse(s.params[0], s.params[1], s.params[2], final == 'm');
    }
    return;
  }
  if (s.marker != 0) return;
  if (final == '~') {
    if (s.ss3) return;
    if (s.count == 1 && s.params[0] == 200) {
      state_ = State::Paste;
      paste_.clear();
      pasteRefused_ = false;
      pasteEndSeen_ = 0;
      return;
    }
    if (const ModifiedScans* scans = FindKey(kNumberKeys, s.params[0])) {
      Emit(Key::Extended(PickScan(*scans, s.count >= 2 ? s.params[1] : 1)));
    }
  } else if (const ModifiedScans* scans = FindKey(kLetterKeys, static_cast<char>(final))) {
    // ESC [ 1 ; 5 D carries the modifier second; ESC [ 5 D and ESC O 5 D carry it alone.
    const int modifier = s.count >= 2 ? s.params[1] : s.count == 1 ? s.params[0] : 1;
    Emit(Key::Extended(PickScan(*scans, modifier)));
  }
}

void InputDecoder::StepLinuxFunction(unsigned char byte) {
  state_ = State::Ground;
  if (byte < 0x20 || byte > 0x7E) return StepGround(byte);
  if (const ModifiedScans* scans = FindKey(kLinuxFunctionKeys, static_cast<char>(byte))) {
    Emit(Key::Extended(scans->plain));
  }
}

void InputDecoder::StepX10Mouse(unsigned char byte) {
  // Three raw bytes follow ESC [ M, each offset by 32, the cell 1-based.
  Sequence& s = sequence_;
  s.params[s.count++] = byte - 32;
  if (s.count < 3) return;
  state_ = State::Ground;
  const int code = s.params[0];
  // X10 reports a release as button 3 without saying which button went up.
  if ((code & 3) == 3 && !(code & (32 | 64))) buttons_ = 0;
  ApplyMouse(code, s.params[1], s.params[2], false);
}

void InputDecoder::ApplyMouse(int code, int column, int row, bool released) {
  if (code & (64 | 128)) return;           // the wheel and the extra buttons mean nothing here
  constexpr int kMasks[4] = {1, 4, 2, 0};  // left, middle, right, none
  const int mask = kMasks[code & 3];
  if (released) {
    buttons_ &= ~mask;
  } else if (code & 32) {
    // Motion names the button held, or none when all are up (an SGR release may be lost
    // when the pointer leaves the window).
    buttons_ = mask == 0 ? 0 : buttons_ | mask;
  } else {
    buttons_ |= mask;
  }
  Emit(MouseReport{std::clamp(row - 1, 0, VideoPage::kRows - 1),
                   std::clamp(column - 1, 0, VideoPage::kColumns - 1), buttons_});
}

void InputDecoder::StepUtf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::Ground;  // the character was cut short
    return StepGround(byte);
  }
  utf8_.point = (utf8_.point << 6) | (byte & 0x3F);
  if (--utf8_.remaining > 0) return;
  state_ = State::Ground;
  if (utf8_.point < utf8_.minimum) return;
  // A typed glyph that CP437 keeps among its control codes (♪ is 13) would act as a key
  // such as Enter, so only printable codes pass; the others are refused like a character
  // CP437 lacks.
  const std::optional<std::uint8_t> ch = Cp437FromCodePoint(utf8_.point);
  Emit(ch && *ch >= 32 ? Key::Char(*ch) : Key::Foreign());
}

void InputDecoder::StartControlString(char introducer) {
  stringIntroducer_ = introducer;
  stringEmpty_ = true;
  state_ = State::ControlString;
}

void InputDecoder::StepControlString(unsigned char byte) {
  // The string is swallowed whole up to its end: BEL, ESC \, or 8-bit ST after an 8-bit
  // introducer (after ESC the byte 0x9C may be part of a UTF-8 character of the string).
  if (byte == kBelByte || (byte == kC1St && stringIntroducer_ == 0)) {
    state_ = State::Ground;
  } else if (byte == kEscByte) {
    state_ = State::ControlStringEscape;
  }
  stringEmpty_ = false;
}

void InputDecoder::StepControlStringEscape(unsigned char byte) {
  state_ = State::Ground;
  // Any other sequence cuts the string short and is read as itself.
  if (byte != '\\') StepEscape(byte);
}

void InputDecoder::StepPaste(unsigned char byte) {
  if (byte == static_cast<unsigned char>(kPasteEnd[pasteEndSeen_])) {
    if (++pasteEndSeen_ == kPasteEnd.size()) FinishPaste();
    return;
  }
  // What looked like the start of the end mark was text of the paste.
  AddToPaste(kPasteEnd.substr(0, pasteEndSeen_));
  pasteEndSeen_ = byte == kEscByte ? 1 : 0;
  if (pasteEndSeen_ == 0) AddToPaste(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void InputDecoder::AddToPaste(std::string_view bytes) {
  if (paste_.size() + bytes.size() > kMaxPasteBytes) {
    pasteRefused_ = true;
  } else {
    paste_ += bytes;
  }
}

void InputDecoder::FinishPaste() {
  state_ = State::Ground;
  Emit(PasteEvent{pasteRefused_ ? std::nullopt : PastedCharacters(paste_)});
  paste_.clear();
}

}  // namespace quillmark
