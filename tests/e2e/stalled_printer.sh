#!/bin/bash
# The real binary in a real terminal with printers that stall or fail: a print command that
# never ends (or one a drawing is piped into, or a render tool that never ends), a FIFO that
# nobody reads and one whose reader takes nothing; each wait ends in
# order on a signal, within a second, with the terminal restored and the command gone. A print
# command that fails (exits non-zero, stops reading early) ends the program with the report of
# a printer fault, every time.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin stalled_printer

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" "WORK DISK"
for i in $(seq 1 12); do
  add_file "$IMAGE" "FILE$i.DAT" $((i * 97)) '1993-05-11 12:34:56'
done
# Enough for far more than a pipe holds with 99 copies: ten labels a copy.
MANY=$FIXTURES/many.img
make_image "$MANY" MANY
mkdir -p "$FIXTURES/many"
for i in $(seq 1 150); do
  : >"$FIXTURES/many/F$i.TXT"
  touch -d '1994-01-01 00:00:00' "$FIXTURES/many/F$i.TXT"
done
mcopy -m -i "$MANY" "$FIXTURES"/many/* ::/

# Reads the disk of the volume named and prints one copy (R 1, R 2), or 99 copies first set
# with L 4.
print_labels() {
  local volume=$1 copies=${2:-1}
  expect_screen QUILMARK.CFG
  if [ "$copies" != 1 ]; then
    keys_then "Number of Copies:" L 4
    tm send-keys -t "$CASE" BSpace "$copies" Enter
    expect_screen "# Copies: $copies"
  fi
  keys_then "$volume" R 1
  tm send-keys -t "$CASE" R 2
}

# Sends the signal and expects the program gone within a second, in order.
expect_ended_by() {
  local signal=$1 how=$2
  kill -"$signal" "$PID"
  for _ in $(seq 10); do
    gone && break
    sleep 0.1
  done
  gone || fail "$how: still running a second after SIG$signal"
  expect_restored "$how"
  [ "$(exit_status)" = $((128 + $(kill -l "$signal"))) ] ||
    fail "$how: exit status $(exit_status), not that of SIG$signal"
}

sleeping() { pgrep -a -x sleep | grep -qw "$1"; }

# 1. A print command that never ends: the program waits for it, and each terminating signal
#    ends that wait and the command.
#    The command's length is this run's own, so a run of this test beside it cannot be mistaken
#    for it.
never=1001.$$
for signal in TERM HUP INT; do
  start "never-ends-$signal" 80 25 "QM4_A='$IMAGE' QM4_LPT1='|sleep $never'"
  print_labels "WORK DISK"
  eventually sleeping "$never" || fail "$CASE: the print command did not start"
  sleep 0.5  # the job is written: the program waits for the command's end
  gone && fail "$CASE: the program ended before the signal"
  expect_ended_by "$signal" "$CASE"
  sleeping "$never" && fail "$CASE: the print command is still running"
done

# 1b. A drawing piped into a command that never ends, and a render tool that never ends: the
#     signal ends those waits too, and the command or the tool with them.
STALLED_RENDER=$FIXTURES/stalled-render
printf '#!/bin/sh\nexec sleep %s\n' "$never" >"$STALLED_RENDER"
chmod +x "$STALLED_RENDER"
for setting in "pdf-pipe QM4_LPT1='pdf:|sleep $never'" \
  "render QM4_LPT1=pdf:labels.pdf QM4_RENDER='$STALLED_RENDER'"; do
  start "never-ends-${setting%% *}" 80 25 "QM4_A='$IMAGE' ${setting#* }"
  print_labels "WORK DISK"
  eventually sleeping "$never" || fail "$CASE: the command or the tool did not start"
  sleep 0.5
  gone && fail "$CASE: the program ended before the signal"
  expect_ended_by TERM "$CASE"
  sleeping "$never" && fail "$CASE: the command or the tool is still running"
done

# 2. A FIFO that nobody reads is not ready: Print Label says so, and SIGTERM ends the prompt.
FIFO=$FIXTURES/printer.fifo
mkfifo "$FIFO"
start fifo-unread 80 25 "QM4_A='$IMAGE' QM4_LPT1='$FIFO'"
print_labels "WORK DISK"
expect_screen "Printer not ready! Place printer online"
expect_ended_by TERM "$CASE"

# 3. A FIFO whose reader takes nothing: the program waits while the pipe is full, and SIGTERM
#    ends the wait.
sleep 60 3<>"$FIFO" &
HOLDER=$!
start fifo-full 80 25 "QM4_A='$MANY' QM4_LPT1='$FIFO'"
print_labels MANY 99
sleep 1
gone && fail "$CASE: the program ended before the signal"
expect_ended_by TERM "$CASE"
kill "$HOLDER"

# 4. A print command that fails is a printer fault, every way it fails: the fatal report.
for command in "false" "head -c 10 >$FIXTURES/head.out" "cat >$FIXTURES/cat.out; exit 3"; do
  start "fails-${command%% *}" 80 25 "QM4_A='$IMAGE' QM4_LPT1='|$command'"
  print_labels "WORK DISK"
  expect_restored "|$command"
  [ "$(exit_status)" = 1 ] || fail "|$command: exit status $(exit_status), not 1"
  expect_row 1 "Error  25 found in line # 0"
done

e2e_end
