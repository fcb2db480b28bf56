#pragma once

namespace quillmark {

// A colour pair as the console takes it: foreground 0-15 (16-31 blink) on background 0-7.
struct Colours {
  int fg;
  int bg;
};

namespace colours {

// The console colours by name (foreground 0-15 on background 0-7).
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
// Added to a foreground: the character blinks.
constexpr int kBlink = 16;

}  // namespace colours
}  // namespace quillmark
