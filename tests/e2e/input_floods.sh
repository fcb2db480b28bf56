#!/bin/bash
# Input that must never lock the program: a flood of refused keys, pastes, the terminal's own
# replies, keys typed while the terminal is too small.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin input_floods

# The configuration editor's first field, one character wide and full: every character
# typed into it is refused with the error tone.
open_drive_field() {
  keys_then "Edit Configuration File" L
  keys_then "DRIVE (A/B):        ►A◄" 2
}

# 1. A flood of 254 refused keys is answered at once: the tone holds up no key (it used to
#    take 0.165 s a key, 42 s in all, before the Backspace behind them was read).
start flood 80 25
open_drive_field
tm send-keys -t flood -l "$(printf 'x%.0s' $(seq 254))"
tm send-keys -t flood BSpace
expect_screen "DRIVE (A/B):        ► ◄"

e2e_end
