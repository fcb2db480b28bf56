#!/bin/bash
# Ctrl+C and Ctrl+Z typed in the program's raw mode do what SIGINT and SIGTSTP do: the first
# ends the program in order, the second stops it with the shell's modes back and the picture
# returns when it goes on.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin ctrl_keys

# 1. Ctrl+C at the menu and inside a field: the program ends as SIGINT ends it.
for where in menu field; do
  start "ctrl-c-$where" 80 25
  expect_screen QUILMARK.CFG
  [ "$where" = field ] && keys_then "Command to Execute:" Q 2
  tm send-keys -t "$CASE" C-c
  expect_restored "Ctrl+C at the $where"
  [ "$(exit_status)" = 130 ] || fail "Ctrl+C at the $where: exit status $(exit_status), not 130"
done

stopped() { [ "$(awk '{ print $3 }' "/proc/$PID/stat")" = T ]; }
repainted() { grep -q '42m' <<<"$(tm capture-pane -p -e -t "$CASE")"; }

# 2. Ctrl+Z: stopped, the terminal in the shell's modes; continued, the picture painted again.
start ctrl-z 80 25
expect_screen QUILMARK.CFG
tm send-keys -t ctrl-z C-z
eventually stopped || fail "Ctrl+Z: not stopped"
[ "$(stty -F "$PANE_TTY" -g)" = "$(cat "$WORK/modes")" ] || fail "Ctrl+Z: modes not given back"
printf '\e[0m\e[2J' >"$PANE_TTY"  # the picture is lost while the program is stopped
kill -CONT "$PID"
eventually repainted || fail "after Ctrl+Z: green screen not repainted"
quit_program

e2e_end
