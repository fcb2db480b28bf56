#!/bin/bash
# The real program on terminals that are not the usual one: a locale that is not UTF-8 gets
# the screens in ASCII, and NO_COLOR gets them in the terminal's own colours.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin terminal_styles

# 1. LANG=C: every frame line and corner in ASCII, the texts as they are.
BIN_PREFIX="env -u LC_ALL LANG=C"
start ascii 80 25
expect_screen QUILMARK.CFG
row 1 | grep -q '^+=+ Quillmark v4.8 +=*+$' || fail "ascii: row 1 is \"$(row 1)\""
LC_ALL=C grep -q $'[\x80-\xff]' <<<"$(screen)" && fail "ascii: a byte that is not ASCII:"$'\n'"$(screen)"
quit_program

# 2. NO_COLOR: no colour at all; the highlighted menu item in reverse video.
BIN_PREFIX="env NO_COLOR=1"
start plain 80 25
expect_screen QUILMARK.CFG
colours=$(tm capture-pane -p -e -t plain)
grep -qE $'\e\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7])m' <<<"$colours" && fail "plain: colours sent"
grep -qE $'\e\\[([0-9]+;)*7m' <<<"$colours" || fail "plain: no reverse video for the highlight"
quit_program
BIN_PREFIX=

e2e_end
