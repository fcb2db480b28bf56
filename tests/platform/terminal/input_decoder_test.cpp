/*
 * Tests the InputDecoder, which turns raw terminal bytes into key, paste and mouse events. Bytes
 * arrive with a time through Feed, Tick passes time alone, Deadline tells when waiting input will
 * be settled, and Drain collects through Next what has come out. Table cases run from ExpectCases
 * through ExpectDecodes to DecodePieces, which gives a new decoder the same bytes whole, singly
 * and cut in two. Tests about delays, or about state kept between reads, drive a decoder by hand.
 * All times are invented numbers, so no test has to sleep.
 */
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace quillmark {

// Readable failure messages.
void PrintTo(const Key& key, std::ostream* os) {
  switch (key.kind) {
    case Key::Kind::None:
      *os << "None";
      break;
    // The conversion makes the code print as a number, such as Char(13) for Enter; a byte-sized
    // code would be streamed as a raw character.
    case Key::Kind::Char:
      *os << "Char(" << int{key.code} << ")";
      break;
    case Key::Kind::Extended:
      *os << "Extended(" << int{key.code} << ")";
      break;
    case Key::Kind::Paste:
      *os << "Paste";
      break;
    case Key::Kind::Foreign:
      *os << "Foreign";
      break;
  }
}
// googletest finds PrintTo through the namespace of the argument's type, so these printers stand
// outside the unnamed namespace. Pasted text is printed quoted, which keeps a paste of the word
// refused apart from a refused paste.
void PrintTo(const PasteEvent& paste, std::ostream* os) {
  *os << "Paste(" << (paste.text ? testing::PrintToString(*paste.text) : "refused") << ")";
}
void PrintTo(const MouseReport& m, std::ostream* os) {
  *os << "Mouse(row " << m.row << ", column " << m.column << ", buttons " << m.buttons << ")";
}

namespace {

using Events = std::vector<InputEvent>;

// In the same unit as the times given to Feed and Tick.
constexpr double kDelay = 0.025;

// Empties the decoder's queue, so a second call returns only events that came out since the first.
// The timing tests rely on this to tie an event to the step that produced it.
Events Drain(InputDecoder& decoder) {
  Events events;
  while (std::optional<InputEvent> event = decoder.Next()) events.push_back(*event);
  return events;
}

Key Ch(std::uint8_t c) {
  return Key::Char(c);
}
// Scan codes and character codes overlap: Ext(72) is the Up key, while Ch(72) is the letter H.
Key Ext(std::uint8_t scan) {
  return Key::Extended(scan);
}

// Feeds `bytes` in the given pieces, all within the Esc delay, and returns what came out.
// The decoder must then wait for nothing more.
Events DecodePieces(const std::vector<std::string>& pieces) {
  // A new decoder for each delivery keeps half-read sequences and held mouse buttons from leaking
  // into the next one.
  InputDecoder decoder(kDelay);
  double now = 100;
  for (const std::string& piece : pieces) {
    decoder.Feed(piece, now);
    // Far below kDelay, so no gap between pieces can settle an Esc. Delivery byte by byte may take
    // longer than kDelay in total, which is fine because the delay runs from the last byte.
    now += 0.001;
  }
  // Input that ends inside an escape sequence fails here, so such cases belong in the Tick tests.
  // A lone UTF-8 lead byte sets no deadline and would pass this check.
  EXPECT_FALSE(decoder.Deadline().has_value()) << "bytes still wait for more";
  return Drain(decoder);
}

// Every way of delivering `bytes` decodes to `expected`: at once, byte by byte, and in two
// pieces cut at every position.
void ExpectDecodes(const std::string& bytes, const Events& expected) {
  EXPECT_EQ(DecodePieces({bytes}), expected) << "at once";
  std::vector<std::string> single;
  // The count constructor makes a one-byte string even for a zero byte.
  for (const char c : bytes) single.emplace_back(1, c);
  EXPECT_EQ(DecodePieces(single), expected) << "byte by byte";
  // The cut stays inside the input so that neither piece is empty. Three bytes are cut after 1 and
  // after 2; a single byte is not cut at all.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    EXPECT_EQ(DecodePieces({bytes.substr(0, cut), bytes.substr(cut)}), expected)
        << "cut after byte " << cut;
  }
}

struct KeyCase {
  const char* name;
  // A std::string rather than a C string, because the Ctrl+@ case holds a zero byte, which would
  // end a C string at once.
  std::string bytes;
  Events expected;
};

void ExpectCases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    // Names the failing row, since every table shares the same expectation lines.
    SCOPED_TRACE(c.name);
    ExpectDecodes(c.bytes, c.expected);
  }
}

// The same key must give the same code in each form a terminal may send: Home arrives as ESC [ H,
// ESC O H, ESC [ 1 ~ or ESC [ 7 ~ and is Ext(71) each time.
TEST(InputDecoderTest, Feed_CursorKeysInEveryForm) {
  ExpectCases({
      {"Up CSI", "\x1b[A", {Ext(72)}},     {"Down CSI", "\x1b[B", {Ext(80)}},
      {"Right CSI", "\x1b[C", {Ext(77)}},  {"Left CSI", "\x1b[D", {Ext(75)}},
      {"Up SS3", "\x1bOA", {Ext(72)}},     {"Down SS3", "\x1bOB", {Ext(80)}},
      {"Right SS3", "\x1bOC", {Ext(77)}},  {"Left SS3", "\x1bOD", {Ext(75)}},
      {"Home CSI H", "\x1b[H", {Ext(71)}}, {"End CSI F", "\x1b[F", {Ext(79)}},
      {"Home SS3 H", "\x1bOH", {Ext(71)}}, {"End SS3 F", "\x1bOF", {Ext(79)}},
      {"Home 1~", "\x1b[1~", {Ext(71)}},   {"Home 7~", "\x1b[7~", {Ext(71)}},
      {"End 4~", "\x1b[4~", {Ext(79)}},    {"End 8~", "\x1b[8~", {Ext(79)}},
      {"Ins", "\x1b[2~", {Ext(82)}},       {"Del", "\x1b[3~", {Ext(83)}},
      {"PgUp", "\x1b[5~", {Ext(73)}},      {"PgDn", "\x1b[6~", {Ext(81)}},
      {"Shift+Tab", "\x1b[Z", {Ext(15)}},
  });
}

// The modifier parameter is one more than a bit mask of Shift 1, Alt 2 and Ctrl 4, so 5 means Ctrl
// and 6 means Ctrl with Shift. Ctrl wins over Shift: 1;6D gives 115 just as 1;5D does. Shift alone
// leaves an arrow as it was but gives function keys codes of their own, such as 84 for F1.
TEST(InputDecoderTest, Feed_ModifiersFollowTheParameter) {
  ExpectCases({
      {"Ctrl+Left xterm", "\x1b[1;5D", {Ext(115)}},
      {"Ctrl+Right xterm", "\x1b[1;5C", {Ext(116)}},
      {"Ctrl+Left short", "\x1b[5D", {Ext(115)}},
      {"Ctrl+Right short", "\x1b[5C", {Ext(116)}},
      {"Ctrl+Left SS3", "\x1bO5D", {Ext(115)}},
      {"Ctrl+Right SS3", "\x1bO5C", {Ext(116)}},
      {"Ctrl+Shift+Left", "\x1b[1;6D", {Ext(115)}},
      {"Shift+Left is Left", "\x1b[1;2D", {Ext(75)}},
      {"modifier 1 is none", "\x1b[1;1C", {Ext(77)}},
      {"Alt+Up", "\x1b[1;3A", {Ext(152)}},
      {"Ctrl+Home", "\x1b[1;5H", {Ext(119)}},
      {"Ctrl+End", "\x1b[1;5F", {Ext(117)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {Ext(132)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {Ext(118)}},
      {"Shift+F1", "\x1b[1;2P", {Ext(84)}},
      {"Ctrl+F5", "\x1b[15;5~", {Ext(98)}},
      {"Alt+F10", "\x1b[21;3~", {Ext(113)}},
      {"Shift+F12", "\x1b[24;2~", {Ext(136)}},
      {"Ctrl+F11", "\x1b[23;5~", {Ext(137)}},
  });
}

// The VT220 numbers have gaps, with F5 at 15 but F6 at 17, and F10 at 21 but F11 at 23, so they
// can't be computed by counting up. In the Linux form the second bracket must not be taken as the
// final byte, or the letter after it would come out as typed text.
TEST(InputDecoderTest, Feed_FunctionKeysInXtermVt220AndLinuxForms) {
  ExpectCases({
      {"F1 SS3", "\x1bOP", {Ext(59)}},     {"F2 SS3", "\x1bOQ", {Ext(60)}},
      {"F3 SS3", "\x1bOR", {Ext(61)}},     {"F4 SS3", "\x1bOS", {Ext(62)}},
      {"F1 VT220", "\x1b[11~", {Ext(59)}}, {"F2 VT220", "\x1b[12~", {Ext(60)}},
      {"F3 VT220", "\x1b[13~", {Ext(61)}}, {"F4 VT220", "\x1b[14~", {Ext(62)}},
      {"F5", "\x1b[15~", {Ext(63)}},       {"F6", "\x1b[17~", {Ext(64)}},
      {"F7", "\x1b[18~", {Ext(65)}},       {"F8", "\x1b[19~", {Ext(66)}},
      {"F9", "\x1b[20~", {Ext(67)}},       {"F10", "\x1b[21~", {Ext(68)}},
      {"F11", "\x1b[23~", {Ext(133)}},     {"F12", "\x1b[24~", {Ext(134)}},
      {"F1 Linux", "\x1b[[A", {Ext(59)}},  {"F2 Linux", "\x1b[[B", {Ext(60)}},
      {"F3 Linux", "\x1b[[C", {Ext(61)}},  {"F4 Linux", "\x1b[[D", {Ext(62)}},
      {"F5 Linux", "\x1b[[E", {Ext(63)}},
  });
}

// CR and LF each give an Enter with no pairing, so CR LF gives two. A zero byte comes out as an
// extended key, not as character 0.
TEST(InputDecoderTest, Feed_ControlBytesAndTheKeysTheyStandFor) {
  ExpectCases({
      {"Enter as CR", "\r", {Ch(13)}},
      {"Enter as LF", "\n", {Ch(13)}},
      {"CR LF is two Enters", "\r\n", {Ch(13), Ch(13)}},
      {"Backspace as DEL", "\x7f", {Ch(8)}},
      {"Backspace as BS", "\x08", {Ch(8)}},
      {"Ctrl+D", "\x04", {Ch(4)}},
      {"Ctrl+T", "\x14", {Ch(20)}},
      {"Tab", "\t", {Ch(9)}},
      {"Ctrl+@ as the BIOS gives it", std::string(1, '\0'), {Ext(3)}},
      {"plain text", "a Z~", {Ch('a'), Ch(' '), Ch('Z'), Ch('~')}},
      {"keys back to back", "x\x1b[Ay\x1bOP\r", {Ch('x'), Ext(72), Ch('y'), Ext(59), Ch(13)}},
  });
}

TEST(InputDecoderTest, Feed_AltLettersAndDigitsGiveTheirScanCodes) {
  // The rows of the PC keyboard give the scan codes.
  const struct {
    const char* row;
    // Scan code of the row's first key; the others follow one by one. E is at index 2 of the row
    // starting at 16 and so gives 18.
    int firstScan;
  } rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890", 120}};
  for (const auto& row : rows) {
    for (int i = 0; row.row[i] != 0; ++i) {
      const char key = row.row[i];
      SCOPED_TRACE(std::string("Alt+") + key);
      const auto scan = static_cast<std::uint8_t>(row.firstScan + i);
      // Digits have no lower case, so for them this sends the same bytes as the check below.
      ExpectDecodes(std::string("\x1b") + static_cast<char>(std::tolower(key)), {Ext(scan)});
      // Alt+Shift+O is the SS3 prefix and Alt+Shift+P opens a device control string: each is
      // told apart only by the delay (below).
      if (key != 'O' && key != 'P') ExpectDecodes(std::string("\x1b") + key, {Ext(scan)});
    }
  }
}

// The deadline itself counts as expired: a Tick at exactly 10.0 + kDelay releases the Esc, while
// one at half the delay must not.
TEST(InputDecoderTest, Tick_LoneEscOnlyAfterTheDelay) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b", 10.0);
  ASSERT_EQ(decoder.Deadline(), 10.0 + kDelay);
  decoder.Tick(10.0 + kDelay / 2);
  EXPECT_EQ(Drain(decoder), Events{}) << "too early";
  decoder.Tick(10.0 + kDelay);
  EXPECT_EQ(Drain(decoder), Events{Ch(27)});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// The last byte comes 0.04 after the Esc, longer than kDelay, but each gap is only 0.02. Counting
// from the Esc would break the arrow key into separate characters.
TEST(InputDecoderTest, Feed_SequenceSlowerThanItsBytesButWithinTheDelay) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b", 10.0);
  decoder.Tick(10.02);
  decoder.Feed("[", 10.02);
  decoder.Tick(10.04);  // the delay runs from the last byte
  decoder.Feed("A", 10.04);
  EXPECT_EQ(Drain(decoder), Events{Ext(72)});
}

// No Tick comes in between, so Feed must compare its own time with the old deadline. Otherwise a
// late bracket would join the Esc and the three bytes would read as Up.
TEST(InputDecoderTest, Feed_BracketAfterTheDelayIsACharacter) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b", 10.0);
  decoder.Feed("[A", 10.1);  // Feed settles the old Esc before it reads on
  EXPECT_EQ(Drain(decoder), (Events{Ch(27), Ch('['), Ch('A')}));
}

// An Esc that is followed by another Esc is settled at once, so three give two events and leave
// the last one waiting. Enter and the comma form no Alt key here, so Esc and the character both
// come out.
TEST(InputDecoderTest, Feed_EscFollowedByAnotherKey) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b\x1b\x1b", 1.0);
  EXPECT_EQ(Drain(decoder), (Events{Ch(27), Ch(27)}));
  decoder.Tick(2.0);
  EXPECT_EQ(Drain(decoder), Events{Ch(27)});
  decoder.Feed("\x1b\r\x1b,", 3.0);
  EXPECT_EQ(Drain(decoder), (Events{Ch(27), Ch(13), Ch(27), Ch(',')}));
}

// What is left at the deadline depends on how far the sequence got. ESC O and ESC P become Alt
// keys, ESC with ], _ or ^ becomes two characters, and the longer heads vanish, since their bytes
// were never typed.
TEST(InputDecoderTest, Tick_SettlesWhatACutSequenceLeft) {
  const struct {
    const char* name;
    std::string bytes;
    Events expected;
  } cases[] = {
      {"Alt+Shift+O", "\x1bO", {Ext(24)}},
      {"Alt+Shift+P", "\x1bP", {Ext(25)}},
      {"Esc and ]", "\x1b]", {Ch(27), Ch(']')}},
      {"Esc and _", "\x1b_", {Ch(27), Ch('_')}},
      {"Esc and ^", "\x1b^", {Ch(27), Ch('^')}},
      {"OSC head dropped", "\x1b]11;rgb:00", {}},
      {"DCS head dropped", "\x1bP1$r", {}},
      {"OSC head and an Esc dropped", "\x1b]2;x\x1b", {}},
      {"8-bit OSC head dropped", "\x9d", {}},
      {"CSI head dropped", "\x1b[", {}},
      {"parameters dropped", "\x1b[1;5", {}},
      {"Linux head dropped", "\x1b[[", {}},
      {"mouse head dropped", "\x1b[<0;5", {}},
      {"X10 head dropped", "\x1b[M ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputDecoder decoder(kDelay);
    decoder.Feed(c.bytes, 5.0);
    decoder.Tick(5.0 + kDelay / 2);
    EXPECT_EQ(Drain(decoder), Events{});
    ASSERT_TRUE(decoder.Deadline().has_value());
    // The deadline is asked for, not computed, so the test does not fix how long each kind of head
    // may wait.
    decoder.Tick(*decoder.Deadline());
    EXPECT_EQ(Drain(decoder), c.expected);
    EXPECT_FALSE(decoder.Deadline().has_value());
    // An ordinary key shows that the decoder is back at its starting state and no longer collects
    // a sequence.
    decoder.Feed("x", 6.0);
    EXPECT_EQ(Drain(decoder), Events{Ch('x')});
  }
}

// The trailing x shows where the dropped sequence ended: a byte too few would leak as a key, a
// byte too many would swallow the x. A byte that cuts a sequence short keeps its own meaning, so
// Enter, a new Esc sequence or a UTF-8 character still comes through. The huge parameter exceeds
// 64 bits and must not wrap round to a known key number.
TEST(InputDecoderTest, Feed_UnknownSequencesLeaveNothingBehind) {
  ExpectCases({
      {"device attributes answer", "\x1b[?1;2cx", {Ch('x')}},
      {"unknown number", "\x1b[99~x", {Ch('x')}},
      {"F13", "\x1b[25~x", {Ch('x')}},
      {"focus report", "\x1b[Ix\x1b[O", {Ch('x')}},
      {"too many parameters", "\x1b[1;2;3;4;5;6Dx", {Ch('x')}},
      {"huge parameter", "\x1b[99999999999999999999~x", {Ch('x')}},
      {"intermediate byte", "\x1b[1 qx", {Ch('x')}},
      {"sub-parameters", "\x1b[1:5Dx", {Ch('x')}},
      {"late marker", "\x1b[1?Dx", {Ch('x')}},
      {"unknown final", "\x1b[1;5yx", {Ch('x')}},
      {"unknown SS3", "\x1bOzx", {Ch('x')}},
      {"SS3 tilde", "\x1bO2~x", {Ch('x')}},
      {"unknown Linux key", "\x1b[[Zx", {Ch('x')}},
      {"mouse with two numbers", "\x1b[<0;5Mx", {Ch('x')}},
      {"marker on a key", "\x1b[>1Ax", {Ch('x')}},
      {"cut by Enter", "\x1b[1;5\r", {Ch(13)}},
      {"cut by Esc", "\x1b[1;\x1b[B", {Ext(80)}},
      {"cut by UTF-8", "\x1b[3\xc3\xa9", {Ch(130)}},
      {"Linux cut by Enter", "\x1b[[\r", {Ch(13)}},
      {"stray continuation bytes", "\x80\xbfx", {Ch('x')}},
      {"bytes that start nothing", "\xc0\xc1\xf5\xffx", {Ch('x')}},
  });
}

TEST(InputDecoderTest, Feed_TerminalStringsAreSwallowedWhole) {
  ExpectCases({
      {"OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07x", {Ch('x')}},
      {"OSC ended by ESC \\", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {Ch('x')}},
      {"DCS", "\x1bP1$r0m\x1b\\x", {Ch('x')}},
      {"APC", "\x1b_Gi=1;OK\x1b\\x", {Ch('x')}},
      {"PM", "\x1b^note\x1b\\x", {Ch('x')}},
      {"DCS ended by BEL", "\x1bP>|xterm(388)\x07x", {Ch('x')}},
      {"keys inside are no keys", "\x1b]2;a\rb\x7f\x03\x07x", {Ch('x')}},
      {"UTF-8 inside", "\x1b]2;caf\xc3\xa9 \xc3\x9c\x07x", {Ch('x')}},
      {"empty", "\x1b]\x07x", {Ch('x')}},
      {"8-bit OSC",
       "\x9d"
       "0;title\x07x",
       {Ch('x')}},
      {"8-bit DCS ended by 8-bit ST",
       "\x90"
       "1$r0m\x9cx",
       {Ch('x')}},
      {"8-bit APC ended by ESC \\",
       "\x9f"
       "abc\x1b\\x",
       {Ch('x')}},
      {"8-bit PM",
       "\x9e"
       "abc\x9cx",
       {Ch('x')}},
      {"a sequence cuts a string short", "\x1b]2;ab\x1b[Ax", {Ext(72), Ch('x')}},
      {"Alt+letter cuts a string short", "\x1b]2;ab\x1bx", {Ext(45)}},
      {"strings back to back", "\x1b]11;?\x07\x1bP0$r\x1b\\\x1b[B", {Ext(80)}},
  });
}

// Characters that CP437 lacks give a foreign key, while malformed bytes give nothing. The note and
// the inverse bullet have CP437 codes 13 and 8, which would pass for Enter and Backspace, so they
// count as foreign. Overlong forms are dropped for a like reason: E0 80 8D would otherwise decode
// to 13.
TEST(InputDecoderTest, Feed_Utf8BecomesCp437) {
  ExpectCases({
      {"e acute", "\xc3\xa9", {Ch(130)}},
      {"shade", "\xe2\x96\x92", {Ch(177)}},
      {"mixed",
       "a\xc3\xa9"
       "b",
       {Ch('a'), Ch(130), Ch('b')}},
      {"no-break space", "\xc2\xa0", {Ch(255)}},
      {"euro sign is a foreign key",
       "a\xe2\x82\xac"
       "b",
       {Ch('a'), Key::Foreign(), Ch('b')}},
      {"emoji is a foreign key", "\xf0\x9f\x98\x80x", {Key::Foreign(), Ch('x')}},
      {"glyph of a control code is a foreign key",
       "\xe2\x99\xaa\xe2\x97\x98x",
       {Key::Foreign(), Key::Foreign(), Ch('x')}},
      {"overlong encoding is dropped", "\xc1\x81\xe0\x80\x8d\xf0\x80\x80\x8dx", {Ch('x')}},
      {"cut character is dropped", "\xc3x\xe2\x96y", {Ch('x'), Ch('y')}},
  });
  // A character split across reads far apart in time still decodes.
  InputDecoder decoder(kDelay);
  decoder.Feed("\xc3", 1.0);
  // Unlike an Esc, a lead byte has no second meaning to fall back on, so the decoder sets no
  // deadline and waits for the rest.
  EXPECT_FALSE(decoder.Deadline().has_value());
  decoder.Feed("\xa9", 9.0);
  EXPECT_EQ(Drain(decoder), Events{Ch(130)});
}

PasteEvent Pasted(std::string text) {
  return PasteEvent{std::move(text)};
}
// A refused paste has no text at all, which differs from the empty text of an empty paste.
const PasteEvent kRefusedPaste{std::nullopt};

// A paste is taken whole or refused whole: dropping only the euro sign would alter the text
// unnoticed. Line ends are cut off at the close, but one in the middle refuses the paste and never
// acts as Enter. Only the CR after the end mark is a key.
TEST(InputDecoderTest, Feed_BracketedPasteIsOneEvent) {
  ExpectCases({
      {"text", "\x1b[200~dir /w a:\x1b[201~x", {Pasted("dir /w a:"), Ch('x')}},
      {"empty", "\x1b[200~\x1b[201~", {Pasted("")}},
      {"closing line ends left off", "\x1b[200~dir\r\n\x1b[201~", {Pasted("dir")}},
      {"UTF-8 becomes CP437",
       "\x1b[200~caf\xc3\xa9 \xe2\x96\x92\x1b[201~",
       {Pasted("caf\x82 \xb1")}},
      {"a line end inside is no Enter", "\x1b[200~del *.*\ry\x1b[201~\r", {kRefusedPaste, Ch(13)}},
      {"a tab", "\x1b[200~a\tb\x1b[201~", {kRefusedPaste}},
      {"keys inside are no keys", "\x1b[200~\x1b[A\x1b[3~\x1b[201~", {kRefusedPaste}},
      {"a broken end mark is text", "\x1b[200~a\x1b[20b\x1b[201~", {kRefusedPaste}},
      {"the euro sign", "\x1b[200~5 \xe2\x82\xac\x1b[201~", {kRefusedPaste}},
      {"glyph of a control code", "\x1b[200~\xe2\x99\xaa\x1b[201~", {kRefusedPaste}},
      {"cut UTF-8", "\x1b[200~\xc3\x1b[201~", {kRefusedPaste}},
      {"pastes back to back", "\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~", {Pasted("a"), Pasted("b")}},
  });
}

// Past its limit the decoder must still look for the end mark. Otherwise the rest of the paste
// would come out as typed keys, and the x after it could not be told apart.
TEST(InputDecoderTest, Feed_PasteLongerThanAnyFieldIsRefused) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b[200~" + std::string(100000, 'a') + "\x1b[201~x", 1.0);
  EXPECT_EQ(Drain(decoder), (Events{kRefusedPaste, Ch('x')}));
}

TEST(InputDecoderTest, Tick_PasteWhoseEndMarkNeverComes) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b[200~abc\x1b[20", 1.0);
  // This is 0.1 after the last byte, four times kDelay, and the paste is still open.
  decoder.Tick(1.1);
  EXPECT_EQ(Drain(decoder), Events{}) << "a paste may pause longer than a sequence";
  ASSERT_TRUE(decoder.Deadline().has_value());
  decoder.Tick(*decoder.Deadline());
  EXPECT_EQ(Drain(decoder), Events{kRefusedPaste});
  decoder.Feed("\x1b[200~abc", 5.0);
  decoder.Tick(*decoder.Deadline());
  EXPECT_EQ(Drain(decoder), Events{kRefusedPaste}) << "what came may be cut short";
  decoder.Feed("x", 9.0);
  EXPECT_EQ(Drain(decoder), Events{Ch('x')});
}

// SGR reports give column before row, counted from 1, while MouseReport has row first, counted
// from 0: 10;5 becomes row 4, column 9. Left, right and middle are 1, 2 and 4 in the mask, and
// presses add up, so right and then middle gives 6, and releasing right leaves 4. Code 35 is the
// motion bit 32 plus 3 for no button.
TEST(InputDecoderTest, Feed_SgrMouseTracksTheButtons) {
  ExpectCases({
      {"left press, drag, release",
       "\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m",
       {MouseReport{4, 9, 1}, MouseReport{5, 10, 1}, MouseReport{5, 10, 0}}},
      {"right and middle",
       "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m\x1b[<1;1;1m",
       {MouseReport{0, 0, 2}, MouseReport{0, 0, 6}, MouseReport{0, 0, 4}, MouseReport{0, 0, 0}}},
      {"left and right held",
       "\x1b[<0;3;3M\x1b[<2;3;3M",
       {MouseReport{2, 2, 1}, MouseReport{2, 2, 3}}},
      {"motion without buttons", "\x1b[<35;40;12M", {MouseReport{11, 39, 0}}},
      {"modifier bits do not matter", "\x1b[<16;2;2M", {MouseReport{1, 1, 1}}},
      {"wheel is ignored", "\x1b[<64;5;5M\x1b[<65;5;5Mx", {Ch('x')}},
      {"clamped to the page",
       "\x1b[<0;200;100M\x1b[<0;0;0m",
       {MouseReport{24, 79, 1}, MouseReport{0, 0, 0}}},
      {"bottom right cell", "\x1b[<0;80;25M", {MouseReport{24, 79, 1}}},
  });
}

TEST(InputDecoderTest, Feed_MotionAfterALostReleaseClearsTheButtons) {
  InputDecoder decoder(kDelay);
  decoder.Feed("\x1b[<0;5;5M", 1.0);
  decoder.Feed("\x1b[<35;6;5M", 1.1);  // the release happened outside the window
  // Had the left button still counted as held, this right press would give 3 instead of 2.
  decoder.Feed("\x1b[<2;6;5M", 1.2);
  EXPECT_EQ(Drain(decoder),
            (Events{MouseReport{4, 4, 1}, MouseReport{4, 5, 0}, MouseReport{4, 5, 2}}));
}

// In the right press, byte 22 hex is 34 and gives button 2, * is 42 and gives column 10, and % is
// 37 and gives row 5. A release, code 3, names no button and so clears the one held. An Esc byte
// as a coordinate gives 27 - 32 = -5, which is clamped to the first cell.
TEST(InputDecoderTest, Feed_X10MouseAsAFallback) {
  // Button byte, column and row, each offset by 32, the cell 1-based.
  ExpectCases({
      {"left press and release",
       "\x1b[M !!\x1b[M#!!",
       {MouseReport{0, 0, 1}, MouseReport{0, 0, 0}}},
      {"right press at 10,5", "\x1b[M\x22*%", {MouseReport{4, 9, 2}}},
      {"drag", "\x1b[M *%\x1b[M@+&", {MouseReport{4, 9, 1}, MouseReport{5, 10, 1}}},
      {"Esc bytes inside are coordinates", "\x1b[M \x1b\x1b", {MouseReport{0, 0, 1}}},
      {"wheel is ignored", "\x1b[M`!!x", {Ch('x')}},
  });
}

}  // namespace
}  // namespace quillmark
