#!/bin/bash
# The real binary in a real terminal prints on CUPS queues of a cupsd of its own: the labels
# arrive byte for byte; a stopped queue, a rejecting queue, a missing queue and a server that
# is not running give "Printer not ready!", and Continue prints once the queue is enabled
# (Abort is kept in the disk library as a print abandoned); a
# job the queue takes and then aborts is told before the next print and at Quit, with its id,
# and recorded in the disk library; one whose queue is deleted before it prints is told as of
# unknown fate. The program never loads libcups itself.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin cups_queue

cups_begin
for queue in labels rejecting; do cups_queue "$queue"; done
cups_queue broken failing
cups() { CUPS_SERVER=$SOCK "$@"; }

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" "WORK DISK"
for i in $(seq 1 12); do
  add_file "$IMAGE" "FILE$i.DAT" $((i * 97)) '1993-05-11 12:34:56'
done
BIN_PREFIX=$FIXED_CLOCK

# Reads drive A and asks for a print.
read_and_print() {
  expect_screen QUILMARK.CFG
  keys_then "WORK DISK" R 1
  tm send-keys -t "$CASE" R 2
}

# The job as a file printer gets it, to compare the queue's with.
start file 80 25 "QM4_A='$IMAGE'"
read_and_print
expect_highlight 5 "1. Read Drive A"
EXPECTED=$FIXTURES/expected.prn
cp "$WORK/LPT1.PRN" "$EXPECTED"
quit_program

printed() { cmp -s "$CUPS/out/labels" "$EXPECTED"; }

# 1. A stopped queue is not ready; Continue after cupsenable prints the job, byte for byte.
cups cupsdisable labels
start stopped 80 25 "CUPS_SERVER='$SOCK' QM4_A='$IMAGE' QM4_LPT1=cups:labels"
read_and_print
expect_screen "Printer not ready! Place printer online"
cups cupsenable labels
tm send-keys -t "$CASE" C
expect_highlight 5 "1. Read Drive A"
eventually printed || fail "$CASE: the queue printed $(wc -c <"$CUPS/out/labels") bytes, not the job"
# The queue is spoken to by runs of quillmark-spool: the program itself never maps libcups.
grep -q 'libc\.so' "/proc/$PID/maps" || fail "$CASE: the program's libraries cannot be read"
! grep libcups "/proc/$PID/maps" || fail "$CASE: the program has loaded libcups"
quit_program

# 2. A queue that rejects jobs, one that does not exist, a server that is not running and a
#    stopped queue again are not ready either: Abort prints nothing, and the disk library
#    keeps each of those prints as abandoned, the one Continue printed as printed.
cups cupsreject rejecting
for setting in "rejecting CUPS_SERVER='$SOCK' QM4_LPT1=cups:rejecting" \
  "missing CUPS_SERVER='$SOCK' QM4_LPT1=cups:missing" \
  "no-server CUPS_SERVER='$CUPS/nobody.sock' QM4_LPT1=cups:labels" \
  "disabled CUPS_SERVER='$SOCK' QM4_LPT1=cups:labels"; do
  [ "${setting%% *}" = disabled ] && cups cupsdisable labels
  start "${setting%% *}" 80 25 "QM4_A='$IMAGE' ${setting#* }"
  read_and_print
  expect_screen "Printer not ready! Place printer online"
  tm send-keys -t "$CASE" A
  expect_highlight 5 "1. Read Drive A"
  quit_program
done
cups cupsenable labels
[ -e "$CUPS/out/rejecting" ] && fail "rejecting: the queue printed"
outcomes=$(python3 - "$XDG_DATA_HOME/quillmark/library.sqlite" <<'PY'
import sqlite3, sys
for target, outcome in sqlite3.connect(sys.argv[1]).execute(
        "SELECT port_target, outcome FROM print_job WHERE port_target LIKE 'cups:%' ORDER BY id"):
    print(target, outcome)
PY
)
[ "$outcomes" = "cups:labels printed
cups:rejecting abandoned
cups:missing abandoned
cups:labels abandoned
cups:labels abandoned" ] || fail "not ready: the library holds the prints \"$outcomes\""

# 3. A job the queue takes and then aborts is told before the next print, and the next one at
#    Quit, each with its id, and recorded in the disk library.
start aborted 80 25 "CUPS_SERVER='$SOCK' QM4_A='$IMAGE' QM4_LPT1=cups:broken"
read_and_print
expect_highlight 5 "1. Read Drive A"
ended_jobs() { cups lpstat -W completed -o broken | awk '{ print $1 }' | sort -V; }
aborted() { [ "$(ended_jobs | wc -l)" = "$1" ]; }
eventually aborted 1 || fail "$CASE: the queue did not end the first job"
FIRST=$(ended_jobs)
tm send-keys -t "$CASE" R 2
expect_screen "Print job $FIRST was aborted"
tm send-keys -t "$CASE" Enter
expect_highlight 5 "1. Read Drive A"
eventually aborted 2 || fail "$CASE: the queue did not end the second job"
SECOND=$(ended_jobs | tail -n 1)
tm send-keys -t "$CASE" Q 1
expect_screen "Print job $SECOND was aborted"
tm send-keys -t "$CASE" Enter
expect_restored "$CASE: Quit Program"
faults=$(python3 - "$XDG_DATA_HOME/quillmark/library.sqlite" <<'PY'
import sqlite3, sys
for job, ended, target in sqlite3.connect(sys.argv[1]).execute(
        "SELECT job, ended, port_target FROM print_fault ORDER BY id"):
    print(job, ended, target)
PY
)
[ "$faults" = "$FIRST aborted cups:broken"$'\n'"$SECOND aborted cups:broken" ] ||
  fail "$CASE: the library holds the faults \"$faults\""

# 4. A job the queue holds that is then deleted with its queue is gone: told at Quit as of
#    unknown fate, with its id, not kept waiting for an end that never comes.
cups_queue vanishing
cups lpadmin -p vanishing -o job-hold-until-default=indefinite
start vanished 80 25 "CUPS_SERVER='$SOCK' QM4_A='$IMAGE' QM4_LPT1=cups:vanishing"
read_and_print
expect_highlight 5 "1. Read Drive A"
held() { [ -n "$(cups lpstat -o vanishing)" ]; }
eventually held || fail "$CASE: the queue holds no job"
HELD=$(cups lpstat -o vanishing | awk '{ print $1 }')
cups lpadmin -x vanishing
tm send-keys -t "$CASE" Q 1
expect_screen "Print job $HELD went with its queue: fate unknown!"
tm send-keys -t "$CASE" Enter
expect_restored "$CASE: Quit Program"

e2e_end
