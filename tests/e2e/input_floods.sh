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

# A paste through the terminal, as a user's middle click or Shift+Insert sends it.
paste() {
  tm set-buffer -b paste -- "$1"
  tm paste-buffer -p -d -b paste -t "$CASE"
}

# 2. Shell to DOS: a pasted command longer than the 127 characters a command line holds is
#    refused whole (it used to run cut), one that fits is typed, and the line end of neither
#    is Enter.
start shell 80 25
expect_screen QUILMARK.CFG
keys_then "Command to Execute:" Q 2
long="echo $(printf 'a%.0s' $(seq 120)) END"
paste "$long"$'\n'
paste "echo pasted"$'\n'
expect_screen "Command to Execute: echo pasted"
sleep 0.3
shows "Command to Execute: echo pasted" ||
  fail "Shell to DOS: the paste's line end ran the command:"$'\n'"$(screen)"
tm send-keys -t shell Enter
expect_row 2 "pasted"
screen | grep -q aaaa && fail "Shell to DOS: the long paste was typed or run:"$'\n'"$(screen)"

# 3. The terminal's replies (a colour report, a device control string) are not typed as text.
start replies 80 25
expect_screen QUILMARK.CFG
keys_then "Command to Execute:" Q 2
tm send-keys -t replies -l $'\e]11;rgb:0000/0000/0000\a\eP1$r0m\e\\'
tm send-keys -t replies -l "echo ok"
expect_row 14 "  │   Vo │ Command to Execute: echo ok                          │: 0         │"

# 4. A paste is no key anywhere else: "Q1" pasted into the main menu does not end the program.
start menu 80 25
expect_screen QUILMARK.CFG
paste "Q1"
sleep 0.3
gone && fail "menu: a paste was taken for keys and ended the program"
expect_highlight 5 "1. Read Drive A"
quit_program

# 5. Keys typed while the request to enlarge the terminal is shown are not acted on: "Q1"
#    does not end the program, and the menu is as it was once the terminal is large again.
start small 80 25
expect_screen QUILMARK.CFG
tm resize-window -t small -x 60 -y 20
expect_screen "Please enlarge the terminal to 80 x 25 (it is 60 x 20)."
tm send-keys -t small Q 1
sleep 0.3
tm resize-window -t small -x 80 -y 25
expect_screen QUILMARK.CFG
gone && fail "small: keys typed at the request to enlarge ended the program"
expect_highlight 2 "R)ead"
expect_highlight 5 "1. Read Drive A"
quit_program

# 6. A character that code page 437 lacks (the euro sign) is refused with the error tone, as
#    every other refused key is, where it used to be dropped without a sound.
start euro 80 25
tm set-hook -g alert-bell "run-shell 'echo >> $WORK/bells'"
open_drive_field
keys_then "DRIVE (A/B):        ► ◄" BSpace
sleep 0.2
[ -s "$WORK/bells" ] && fail "euro: a tone before the euro sign"
tm send-keys -t euro -l "€"
eventually test -s "$WORK/bells" || fail "euro: no tone"
keys_then "DRIVE (A/B):        ►B◄" B

e2e_end
