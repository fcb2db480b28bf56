#!/bin/bash
# The real binary in a real terminal: the green screen, an idle CPU while it waits, and the
# terminal given back as it was on every way out.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin green_screen

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# 1. The green screen, an idle wait, and SIGTERM.
start green 80 25
expect_screen QUILMARK.CFG  # the status panel's last row: the whole picture is there
screen=$(tm capture-pane -p -e -t green)
grep -qF $'\e[42m' <<<"$screen" || fail "no green background in: $(head -c 300 <<<"$screen" | cat -v)"
tm capture-pane -p -t green | grep -q "Quillmark v4.8" || fail "no menu bar on the green screen"
gone && fail "the program ended by itself"
[ "$(tm display -p -t green '#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}')" = 111 ] ||
  fail "mouse reports (1000, 1002 in SGR form 1006) not on"
before=$(cpu_ticks "$PID")
sleep 3
after=$(cpu_ticks "$PID")
used=$((after - before))
echo "CPU while waiting: $used ticks of $((3 * $(getconf CLK_TCK)))"
[ "$used" -lt $((3 * $(getconf CLK_TCK) / 10)) ] || fail "busy while waiting: $used ticks in 3 s"
# A button held down on a title reopens that menu on every poll of the mouse: those polls wait
# too.
tm send-keys -t green -l $'\e[<0;56;2M'  # pressed on D)rive, never released
expect_screen "Select default disk drive"
before=$(cpu_ticks "$PID")
sleep 2
used=$(($(cpu_ticks "$PID") - before))
echo "CPU with a button held: $used ticks of $((2 * $(getconf CLK_TCK)))"
[ "$used" -lt $((2 * $(getconf CLK_TCK) / 10)) ] || fail "busy with a button held: $used ticks in 2 s"
kill -TERM "$PID"
expect_restored SIGTERM

# 2. SIGINT and SIGHUP end it in the same order; without a mouse no mouse reports are asked for.
for signal in INT HUP; do
  start "signal-$signal" 80 25 QM4_MOUSE=NO
  [ "$(tm display -p '#{mouse_any_flag}')" = 0 ] || fail "QM4_MOUSE=NO: mouse reports on"
  kill -"$signal" "$PID"
  expect_restored "SIG$signal"
done

# 3. Quit Program ends it, with exit status 0.
start key 80 25
tm send-keys -t key -l $'\e[<0;10;20M\e[<0;10;20m'  # a click on the panel does nothing
sleep 0.3
gone && fail "a mouse click ended the program"
tm send-keys -t key Q 1
expect_restored "Quit Program"
[ "$(cat "$WORK/status")" = 0 ] || fail "a key: exit status $(cat "$WORK/status"), not 0"

# 4. Stopped and continued: the shell's modes while stopped, the picture back afterwards.
start stop 80 25
kill -TSTP "$PID"
sleep 0.3
[ "$(awk '{ print $3 }' "/proc/$PID/stat")" = T ] || fail "SIGTSTP: not stopped"
[ "$(stty -F "$PANE_TTY" -g)" = "$(cat "$WORK/modes")" ] || fail "SIGTSTP: modes not given back"
printf '\e[0m\e[2J' > "$PANE_TTY"  # the picture is lost while the program is stopped
grep -q '42m' <<<"$(tm capture-pane -p -e -t stop)" && fail "SIGTSTP: the picture was not lost"
kill -CONT "$PID"
sleep 0.5
[ "$(stty -F "$PANE_TTY" -g)" != "$(cat "$WORK/modes")" ] || fail "SIGCONT: raw mode not taken again"
grep -q '42m' <<<"$(tm capture-pane -p -e -t stop)" || fail "SIGCONT: green screen not repainted"
kill -TERM "$PID"
expect_restored "SIGTERM after SIGCONT"

# 5. A crash still gives the terminal back.
start crash 80 25
kill -SEGV "$PID"
expect_restored SIGSEGV

# 6. Too small a terminal asks to be enlarged, and the picture comes on resizing.
start small 60 20
tm capture-pane -p -t small | grep -q "Please enlarge the terminal to 80 x 25" ||
  fail "no enlarge request in a 60 x 20 pane: $(tm capture-pane -p -t small | head -3)"
tm resize-window -t small -x 80 -y 25
sleep 0.5
grep -q '42m' <<<"$(tm capture-pane -p -e -t small)" || fail "no green screen after enlarging"
tm capture-pane -p -t small | grep -q "enlarge" && fail "the request stays after enlarging"
kill -TERM "$PID"
expect_restored "SIGTERM after resizing"

e2e_end
