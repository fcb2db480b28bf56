/*
 * Converts text between CP437 bytes and UTF-8 through one table of glyphs, indexed by the byte.
 * Going to UTF-8 is a plain lookup per byte. Going back decodes one code point at a time and
 * searches the same table for it, so the two directions cannot drift apart. ASCII code points
 * bypass that search, and so control characters in UTF-8 input keep their byte values. Malformed
 * input is handled like a character that CP437 lacks.
 */
#include "platform/text/cp437.h"

#include <array>

namespace quillmark {
namespace {

// Every CP437 byte as the UTF-8 of the glyph a PC screen shows for it; control codes show
// their glyphs too (the ► and ◄ of the field markers are 16 and 17), and 0 shows as a blank.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ",
    "\xE2\x98\xBA",
    "\xE2\x98\xBB",
    "\xE2\x99\xA5",
    "\xE2\x99\xA6",
    "\xE2\x99\xA3",
    "\xE2\x99\xA0",
    "\xE2\x80\xA2",
    "\xE2\x97\x98",
    "\xE2\x97\x8B",
    "\xE2\x97\x99",
    "\xE2\x99\x82",
    "\xE2\x99\x80",
    "\xE2\x99\xAA",
    "\xE2\x99\xAB",
    "\xE2\x98\xBC",
    "\xE2\x96\xBA",
    "\xE2\x97\x84",
    "\xE2\x86\x95",
    "\xE2\x80\xBC",
    "\xC2\xB6",
    "\xC2\xA7",
    "\xE2\x96\xAC",
    "\xE2\x86\xA8",
    "\xE2\x86\x91",
    "\xE2\x86\x93",
    "\xE2\x86\x92",
    "\xE2\x86\x90",
    "\xE2\x88\x9F",
    "\xE2\x86\x94",
    "\xE2\x96\xB2",
    "\xE2\x96\xBC",
    " ",
    "!",
    "\x22",
    "#",
    "$",
    "%",
    "&",
    "'",
    "(",
    ")",
    "*",
    "+",
    ",",
    "-",
    ".",
    "/",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    ":",
    ";",
    "<",
    "=",
    ">",
    "?",
    "@",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "[",
    "\x5C",
    "]",
    "^",
    "_",
    "`",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "{",
    "|",
    "}",
    "~",
    "\xE2\x8C\x82",
    "\xC3\x87",
    "\xC3\xBC",
    "\xC3\xA9",
    "\xC3\xA2",
    "\xC3\xA4",
    "\xC3\xA0",
    "\xC3\xA5",
    "\xC3\xA7",
    "\xC3\xAA",
    "\xC3\xAB",
    "\xC3\xA8",
    "\xC3\xAF",
    "\xC3\xAE",
    "\xC3\xAC",
    "\xC3\x84",
    "\xC3\x85",
    "\xC3\x89",
    "\xC3\xA6",
    "\xC3\x86",
    "\xC3\xB4",
    "\xC3\xB6",
    "\xC3\xB2",
    "\xC3\xBB",
    "\xC3\xB9",
    "\xC3\xBF",
    "\xC3\x96",
    "\xC3\x9C",
    "\xC2\xA2",
    "\xC2\xA3",
    "\xC2\xA5",
    "\xE2\x82\xA7",
    "\xC6\x92",
    "\xC3\xA1",
    "\xC3\xAD",
    "\xC3\xB3",
    "\xC3\xBA",
    "\xC3\xB1",
    "\xC3\x91",
    "\xC2\xAA",
    "\xC2\xBA",
    "\xC2\xBF",
    "\xE2\x8C\x90",
    "\xC2\xAC",
    "\xC2\xBD",
    "\xC2\xBC",
    "\xC2\xA1",
    "\xC2\xAB",
    "\xC2\xBB",
    "\xE2\x96\x91",
    "\xE2\x96\x92",
    "\xE2\x96\x93",
    "\xE2\x94\x82",
    "\xE2\x94\xA4",
    "\xE2\x95\xA1",
    "\xE2\x95\xA2",
    "\xE2\x95\x96",
    "\xE2\x95\x95",
    "\xE2\x95\xA3",
    "\xE2\x95\x91",
    "\xE2\x95\x97",
    "\xE2\x95\x9D",
    "\xE2\x95\x9C",
    "\xE2\x95\x9B",
    "\xE2\x94\x90",
    "\xE2\x94\x94",
    "\xE2\x94\xB4",
    "\xE2\x94\xAC",
    "\xE2\x94\x9C",
    "\xE2\x94\x80",
    "\xE2\x94\xBC",
    "\xE2\x95\x9E",
    "\xE2\x95\x9F",
    "\xE2\x95\x9A",
    "\xE2\x95\x94",
    "\xE2\x95\xA9",
    "\xE2\x95\xA6",
    "\xE2\x95\xA0",
    "\xE2\x95\x90",
    "\xE2\x95\xAC",
    "\xE2\x95\xA7",
    "\xE2\x95\xA8",
    "\xE2\x95\xA4",
    "\xE2\x95\xA5",
    "\xE2\x95\x99",
    "\xE2\x95\x98",
    "\xE2\x95\x92",
    "\xE2\x95\x93",
    "\xE2\x95\xAB",
    "\xE2\x95\xAA",
    "\xE2\x94\x98",
    "\xE2\x94\x8C",
    "\xE2\x96\x88",
    "\xE2\x96\x84",
    "\xE2\x96\x8C",
    "\xE2\x96\x90",
    "\xE2\x96\x80",
    "\xCE\xB1",
    "\xC3\x9F",
    "\xCE\x93",
    "\xCF\x80",
    "\xCE\xA3",
    "\xCF\x83",
    "\xC2\xB5",
    "\xCF\x84",
    "\xCE\xA6",
    "\xCE\x98",
    "\xCE\xA9",
    "\xCE\xB4",
    "\xE2\x88\x9E",
    "\xCF\x86",
    "\xCE\xB5",
    "\xE2\x88\xA9",
    "\xE2\x89\xA1",
    "\xC2\xB1",
    "\xE2\x89\xA5",
    "\xE2\x89\xA4",
    "\xE2\x8C\xA0",
    "\xE2\x8C\xA1",
    "\xC3\xB7",
    "\xE2\x89\x88",
    "\xC2\xB0",
    "\xE2\x88\x99",
    "\xC2\xB7",
    "\xE2\x88\x9A",
    "\xE2\x81\xBF",
    "\xC2\xB2",
    "\xE2\x96\xA0",
    "\xC2\xA0",
};

// Decodes one UTF-8 sequence at the front of `text`; returns the code point and its length,
// or 0xFFFD and 1 for a malformed byte.
std::pair<char32_t, int> DecodeOne(std::string_view text) {
  // Unsigned, because a plain char may be signed: 0xE2 would then shift down to a negative number
  // and match no length below. The text must hold at least one byte.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // The high bits of the first byte give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
  // continuation byte such as 0x96 fits no pattern and gives 0.
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || text.size() < static_cast<std::size_t>(length)) return {0xFFFD, 1};
  // Drops the length marker from the first byte: for three bytes 0x7F >> 3 is 0x0F, which leaves 2
  // of 0xE2.
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // Only the first byte is given up, so a valid character right after a broken sequence is still
    // decoded.
    if ((byte(i) & 0xC0) != 0x80) return {0xFFFD, 1};
    // Six bits from each further byte: E2 96 BA goes from 2 to 0x96 to 0x25BA, the glyph of byte
    // 16.
    point = (point << 6) | (byte(i) & 0x3F);
  }
  return {point, length};
}

}  // namespace

// The view points into a string literal, so it stays valid for the whole run.
std::string_view Cp437ToUtf8(std::uint8_t ch) {
  return kGlyphs[ch];
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Without the cast a signed char above 127 would index before the table.
  for (char c : text) out += kGlyphs[static_cast<std::uint8_t>(c)];
  return out;
}

std::optional<std::uint8_t> Cp437FromCodePoint(char32_t point) {
  // A line feed stays byte 10 here, although byte 10 turned into UTF-8 gives a glyph, U+25D9; that
  // glyph also comes back as 10.
  if (point < 0x80) return static_cast<std::uint8_t>(point);
  for (int i = 1; i < 256; ++i) {
    // Printable ASCII was answered above. 127 is still searched, because its glyph is U+2302 and
    // not an ASCII character.
    if (i >= 32 && i < 127) continue;
    if (DecodeOne(kGlyphs[i]).first == point) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

namespace {

// An empty `missing` drops what CP437 lacks. Each malformed byte counts separately, so a text
// ending in a lone E2 96 gives two replacements.
std::string ToCp437(std::string_view text, std::optional<char> missing) {
  std::string out;
  while (!text.empty()) {
    const auto [point, length] = DecodeOne(text);
    // The length is at least 1 even for malformed input, which guarantees that the loop ends.
    text.remove_prefix(length);
    // Tests whether a byte was found, not its value: U+0000 yields byte 0 and is kept.
    if (const auto ch = Cp437FromCodePoint(point)) {
      out += static_cast<char>(*ch);
    } else if (missing) {
      out += *missing;
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToCp437(std::string_view text) {
  return ToCp437(text, std::nullopt);
}

std::string Utf8ToCp437(std::string_view text, char missing) {
  return ToCp437(text, missing);
}

std::string UpperCase(std::string text) {
  // Calls the single-character overload, so accented CP437 letters above 127 keep their case.
  for (char& c : text) c = UpperCase(c);
  return text;
}

}  // namespace quillmark
