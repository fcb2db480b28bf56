#pragma once

namespace quillmark::colours {

// The console colours the configuration screens use (foreground 0-15 on background 0-7).
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

}  // namespace quillmark::colours
