#!/bin/bash
# The real binary in a real terminal, as a user meets it: the first screen, the menus by
# arrows, hot keys and the mouse, Quit Program, Shell to DOS, and a missing configuration.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin app_menus

# 1. The first screen: the menu bar with R)ead open on its first item, the status panel
#    before any read.
start first 80 25
expect_screen QUILMARK.CFG
expect_golden first_screen.txt "$(screen)"
expect_highlight 2 "R)ead"
expect_highlight 5 "1. Read Drive A"

# 2. Through the menus: each title brings its own pull-down and hint line.
keys_then "Input Comments for Files and Disk" Right
expect_highlight 2 "C)omments"
expect_row 5 "   │1. Enter File Comments │"
keys_then "Select label size" Right Right
expect_highlight 2 "S)ize"
expect_row 10 "                         │6. 5.25\" Disk Insert   │"
keys_then "Select layout format of printed label" Left
expect_highlight 2 "F)ormat"
expect_highlight 5 "1. Name/Size/Date (16 files/label)"
keys_then "Select / Edit configuration information" L
expect_highlight 2 "L)oad/Edit"
tm send-keys -t first Down Down
expect_highlight 7 "3. Select Printer Port"
keys_then "Read directory from disk" Right Right Right  # past Q)uit round to R)ead
expect_highlight 2 "R)ead"
keys_then "Quit program / Shell to DOS" Left  # and back round to Q)uit
expect_highlight 5 "1. Quit Program"

# 3. A click on a title opens its menu.
click 2 56  # D)rive
expect_screen "Select default disk drive"
expect_highlight 2 "D)rive"
expect_row 6 "                                              │2. Drive B     │"
click 2 13  # C)omments
expect_screen "Input Comments for Files and Disk"
expect_highlight 2 "C)omments"
quit_program

# 4. Quit Program: the screen cleared to black, the farewell centred on row 12, the cursor
#    on row 22.
start quit 80 25
expect_screen QUILMARK.CFG
tm send-keys -t quit Q 1
expect_restored "Quit Program"
[ "$(exit_status)" = 0 ] || fail "Quit Program: exit status $(exit_status), not 0"
expect_row 12 "                          Thanks for using Quillmark!"
[ "$(screen | grep -c '[^ ]')" = 1 ] || fail "Quit Program: more than the farewell:"$'\n'"$(screen)"
grep -q '42m' <<<"$(tm capture-pane -p -e -t quit)" && fail "Quit Program: still green"
# The shell's prompt comes on row 22, column 1, under the farewell.
[ "$(tm display -p -t quit '#{cursor_y},#{cursor_x}')" = 21,0 ] ||
  fail "Quit Program: the cursor is left at $(tm display -p -t quit '#{cursor_y},#{cursor_x}') (0-based), not 21,0"

# 5. Shell to DOS: the command's output stays under the OK box; then the main screen comes
#    back with the Q)uit menu open.
start shell 80 25
expect_screen QUILMARK.CFG
keys_then "Command to Execute:" Q 2
tm send-keys -t shell "echo hello" Enter
expect_row 23 "                                                                          ║ OK ║"
expect_row 1 "Enter Exit to return to Quillmark"
expect_row 2 "hello"
expect_row 22 "                                                                          ╔════╗"
[ "$(highlighted 23)" = OK ] || fail "Shell to DOS: no highlighted OK at row 23: $(highlighted 23)"
line=$(row 23)
[ "${line:75:4}" = " OK " ] || fail "Shell to DOS: \" OK \" not in columns 76-79: $line"
keys_then "Quit program / Shell to DOS" x
expect_highlight 2 "Q)uit"
expect_highlight 5 "1. Quit Program"
screen | grep -q hello && fail "Shell to DOS: the command's output stays on the main screen"
quit_program

# 6. No configuration in the home directory: the message, a key, exit status 1.
mkdir -p "$FIXTURES/empty"
start missing 80 25 "QM4='$FIXTURES/empty'"
expect_screen "QUILMARK.CFG does not exist! Refer to documentation."
gone && fail "missing configuration: ended before a key"
tm send-keys -t missing x
expect_restored "missing configuration"
[ "$(exit_status)" = 1 ] || fail "missing configuration: exit status $(exit_status), not 1"

# 7. A configuration that ends before its last code, read before any disk: the terminal given
#    back, one line naming the failure and the file, exit status 1.
mkdir -p "$FIXTURES/short"
printf '%s\r\n' 4.8 N A >"$FIXTURES/short/QUILMARK.CFG"
tm kill-server 2>/dev/null
rm -f "$WORK"/*
SOCKET="qm-$E2E_NAME-$$-short"
CASE=short
tm -f /dev/null new-session -d -s short -x 80 -y 25 \
  "stty -g > '$WORK/modes'; TERM=xterm-256color QM4='$FIXTURES/short' '$BIN' 2>'$WORK/stderr'; echo \$? > '$WORK/status'; stty -g > '$WORK/after'; exec sleep 300"
if wait_gone; then
  [ "$(exit_status)" = 1 ] || fail "truncated configuration: exit status $(exit_status), not 1"
  [ "$(cat "$WORK/after")" = "$(cat "$WORK/modes")" ] || fail "truncated configuration: modes not restored"
  expected="Quillmark: error 62 (input past end of file) ${FIXTURES^^}/SHORT\\QUILMARK.CFG"
  [ "$(cat "$WORK/stderr")" = "$expected" ] ||
    fail "truncated configuration: reported \"$(cat "$WORK/stderr")\", not \"$expected\""
else
  fail "truncated configuration: the program did not end"
fi

e2e_end
