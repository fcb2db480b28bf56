#!/bin/bash
# The whole program as a new user meets it, on a fresh copy of the demo: read drive A, two
# disk comments (the first centred with ^), file comments until * ends the walk, one file
# excluded in View files, Name/Comment on stock 3, two copies, print, the demo's other two
# configurations, quit. The status panel (rows 12-23) is compared with a stored screen after
# every step and the printer file byte for byte with the stored stream. The clock reads 12 April 1993, the date on the labels.
#
# QM_UPDATE_GOLDEN=1 rewrites the stored screens and stream (read them before committing).
# QM_FLOW_FIGURES=FILE notes the program's resident memory at the menu and at its peak, and,
# with QM_IDLE_SECONDS=N, its CPU time while it waits N seconds at the menu (the benchmarks).
set -u
BIN="$QM_BIN_DIR/quillmark"
GOLDEN="$QM_SOURCE_DIR/tests/golden/e2e"
WORK=$(mktemp -d)
SOCKET="qm-flow-$$"
PANE=flow
failures=0

tm() { tmux -L "$SOCKET" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

screen() { tm capture-pane -p -t "$PANE"; }
panel() { screen | sed -n 12,23p; }

# Waits (up to 10 s) until the screen shows the text.
wait_for() {
  local text=$1
  for _ in $(seq 200); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "waited in vain for \"$text\"; the screen shows:"
  screen
  exit 1
}

# Once the screen shows `text`, the status panel must be the stored screen `name` (given a
# moment to finish drawing).
expect_panel() {
  local name=$1 text=$2 golden="$GOLDEN/$1.txt"
  wait_for "$text"
  if [ -n "${QM_UPDATE_GOLDEN:-}" ]; then
    sleep 0.3
    panel >"$golden"
    return
  fi
  for _ in $(seq 40); do
    [ "$(panel)" = "$(cat "$golden")" ] && return 0
    sleep 0.05
  done
  fail "$name: the status panel differs from $golden:"
  diff <(panel) "$golden"
}

keys() { tm send-keys -t "$PANE" "$@"; }
type_text() { tm send-keys -t "$PANE" -l -- "$1"; }

# The fresh demo: its home, its floppy and an empty printer file.
cp -r "$QM_SOURCE_DIR/demo/home" "$WORK/home"
"$QM_SOURCE_DIR/demo/make-floppy.sh" "$WORK/floppy.img" || { echo "FAIL: no demo floppy"; exit 1; }
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)
[ -n "$faketime" ] || { echo "FAIL: libfaketime is not installed"; exit 1; }

# 0. The same read without a screen: quillmark-catalogue lists what Read Drive will find, and
#    ends with status 1 on a drive with no disk.
catalogue() {
  QM4_A=$1 LD_PRELOAD="$faketime" FAKETIME='@1993-04-12 10:00:00' \
    ASAN_OPTIONS=verify_asan_link_order=0 "$QM_BIN_DIR/quillmark-catalogue" A
}
if [ -n "${QM_UPDATE_GOLDEN:-}" ]; then
  catalogue "$WORK/floppy.img" >"$GOLDEN/catalogue.txt"
else
  diff <(catalogue "$WORK/floppy.img") "$GOLDEN/catalogue.txt" ||
    fail "quillmark-catalogue differs from $GOLDEN/catalogue.txt"
fi
catalogue "$WORK/no-such.img" 2>/dev/null && fail "quillmark-catalogue read a missing image"

# The pane's shell becomes the program (exec keeps its process id), then notes the exit
# status. Under the sanitizers the preloaded clock library comes before their runtime.
tm -f /dev/null new-session -d -s "$PANE" -x 80 -y 25 \
  "cd '$WORK'; echo \$\$ > pid; (TERM=xterm-256color QM4='$WORK/home' QM4_A='$WORK/floppy.img' \
   QM4_LPT1='$WORK/LPT1.PRN' LD_PRELOAD='$faketime' FAKETIME='@1993-04-12 10:00:00' \
   ASAN_OPTIONS=verify_asan_link_order=0 exec '$BIN'); echo \$? > status; exec sleep 300"
for _ in $(seq 100); do
  [ -s "$WORK/pid" ] && PID=$(pgrep -P "$(cat "$WORK/pid")" -x quillmark) && break
  sleep 0.05
done
[ -n "${PID:-}" ] || { echo "FAIL: the program did not start"; exit 1; }

resident() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$PID/status"; }
cpu_nanoseconds() { awk '{ print $1 }' "/proc/$PID/schedstat"; }

# 1. The menu opens on R)ead with Read Drive A highlighted; nothing read yet.
expect_panel 01_start "1. Read Drive A"
if [ -n "${QM_FLOW_FIGURES:-}" ]; then
  echo "menu_kb=$(resident VmRSS)" >"$QM_FLOW_FIGURES"
  if [ -n "${QM_IDLE_SECONDS:-}" ]; then
    before=$(cpu_nanoseconds)
    sleep "$QM_IDLE_SECONDS"
    echo "idle_cpu_ns=$(($(cpu_nanoseconds) - before))" >>"$QM_FLOW_FIGURES"
  fi
fi

# 2. Read Drive A: sixteen entries (the label, the directories two levels down, OLD whose
#    file stays unread, the hidden and the read-only file, QUARTE~1.TXT).
keys Enter
expect_panel 02_read "Selected: 16"

# 3. Disk comments: the first centred with ^, the second as typed, three left empty.
keys c
wait_for "2. Enter Disk Comments"
keys 2
wait_for "Comment # 1:►"
type_text "^Quillmark demo disk"
keys Enter
wait_for "Comment # 2:►"
type_text "Games, letters and the 1993 budget"
keys Enter Enter Enter Enter
expect_panel 03_disk_comments "Comment # 2: Games, letters"

# 4. File comments in name order; * on MASTER.LST ends the walk there.
keys Enter
for pair in "AUTOEXEC.BAT:Starts the demo machine" "BUDGET.WK1:Budget for 1993" \
  "CHESS.EXE:Chess for two players" "CONFIG.SYS:" "GAMES:Games and saved games" \
  "LETTER.DOC:Letter to the bank"; do
  wait_for "${pair%%:*}  "
  [ -n "${pair#*:}" ] && type_text "${pair#*:}"
  keys Enter
done
expect_panel 04_file_comment_window "MASTER.LST"
type_text "*"
keys Enter
expect_panel 03_disk_comments "2. Enter Disk Comments"

# 5. View files: the hidden SECRET.DAT (thirteenth) marked and left off the labels.
keys r
wait_for "3. View files"
keys 3
wait_for "Selects Files to be Excluded"
for _ in $(seq 12); do keys Down; done
keys Space
expect_panel 05_view_files_marked ">SECRET.DAT"
keys Enter
expect_panel 06_excluded "Selected: 15"

# 6. Format Name/Comment, then stock 3 (2 3/4 x 2 3/4).
keys f
wait_for "4. Name/Comment"
keys 4
expect_panel 07_name_comment "Label Format: Name/Comment"
keys s
wait_for "6. 5.25"
keys 3
expect_panel 08_stock_3 "Label Size: 2 3/4 x 2 3/4"

# 7. Two copies: the field opens on 1.
keys l
wait_for "4. Number of Copies"
keys 4
wait_for "Number of Copies: ►"
keys BSpace 2 Enter
expect_panel 09_two_copies "# Copies: 2"

# 8. Print Label: both copies go to the printer file at once; the menu comes back on R)ead.
keys r
wait_for "2. Print Label"
keys 2
size=-1
for _ in $(seq 100); do
  sleep 0.1
  now=$(stat -c %s "$WORK/LPT1.PRN" 2>/dev/null || echo 0)
  [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
  size=$now
done
expect_panel 09_two_copies "1. Read Drive A"

# 9. The demo's other configurations: SLEEVE.CFG from the chooser (the third in its list),
#    then DRIVEB.CFG with the Drive menu. The catalogue stays as it was read.
keys l
wait_for "1. Load Configuration File"
keys 1
wait_for "SLEEVE.CFG"
keys Down Down Space Enter
expect_panel 10_sleeve "SLEEVE.CFG ═"
keys d
wait_for "2. Drive B"
keys 2
expect_panel 11_drive_b "DRIVEB.CFG ═"
[ -n "${QM_FLOW_FIGURES:-}" ] && echo "peak_kb=$(resident VmHWM)" >>"$QM_FLOW_FIGURES"

# 10. Quit Program: the printer is reset, the farewell stays, the status is 0.
keys q
wait_for "1. Quit Program"
keys 1
wait_for "Thanks for using Quillmark!"
for _ in $(seq 100); do
  [ -s "$WORK/status" ] && break
  sleep 0.05
done
[ "$(cat "$WORK/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$WORK/status" 2>/dev/null), not 0"

if [ -n "${QM_UPDATE_GOLDEN:-}" ]; then
  cp "$WORK/LPT1.PRN" "$GOLDEN/full_flow.prn"
elif ! cmp "$WORK/LPT1.PRN" "$GOLDEN/full_flow.prn"; then
  fail "the printer stream differs from $GOLDEN/full_flow.prn"
fi

[ "$failures" = 0 ] && echo "full flow: all passed"
exit "$failures"
