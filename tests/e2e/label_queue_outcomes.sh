#!/bin/bash
# The tools that print wait for a print queue's job to end, on a cupsd of the test's own: a
# job the queue aborts is said with its id, exit status 1, and recorded in the disk library
# (quillmark-label --record and quillmark-library print alike); a job still held when the wait
# runs out is said with the queue's state, exit status 4; a job gone with its deleted queue is
# said as of unknown fate; --no-wait leaves the job to the queue; a printed job is exit 0. A
# target that fails says which and why.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin label_queue_outcomes
LABEL=$QM_BIN_DIR/quillmark-label
LIBRARY=$QM_BIN_DIR/quillmark-library
export QM4=$HOMEDIR

cups_begin
export CUPS_SERVER=$SOCK
cups_queue labels
cups_queue broken failing
for queue in held vanishing; do
  cups_queue "$queue"
  lpadmin -p "$queue" -o job-hold-until-default=indefinite
done
cups_queue shut
cupsreject shut

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" "WORK DISK"
add_file "$IMAGE" "README.TXT" 120 '1993-05-11 12:34:56'
ERRORS=$FIXTURES/errors

# Runs the command, noting its exit status in STATUS and its standard error in $ERRORS.
run() {
  "$@" 2>"$ERRORS" >/dev/null
  STATUS=$?
}
said() { grep -qF -- "$1" "$ERRORS"; }
faults() {
  python3 - "$XDG_DATA_HOME/quillmark/library.sqlite" <<'PY'
import sqlite3, sys
for job, ended, target in sqlite3.connect(sys.argv[1]).execute(
        "SELECT job, ended, port_target FROM print_fault ORDER BY id"):
    print(job, ended, target)
PY
}

# 1. A printed job: exit 0, nothing said.
run "$LABEL" --port cups:labels "$IMAGE"
[ "$STATUS" = 0 ] || fail "printed: exit status $STATUS: $(cat "$ERRORS")"
[ -s "$ERRORS" ] && fail "printed: said $(cat "$ERRORS")"

# 2. An aborted job: said with its id, exit 1, recorded; quillmark-library print the same.
run "$LABEL" --record --port cups:broken "$IMAGE"
JOB=$(lpstat -W completed -o broken | awk '{ print $1 }' | tail -n 1)
[ "$STATUS" = 1 ] || fail "aborted: exit status $STATUS, not 1"
said "print job $JOB on cups:broken was aborted and did not print" ||
  fail "aborted: said \"$(cat "$ERRORS")\""
run "$LIBRARY" print 1 --port cups:broken
AGAIN=$(lpstat -W completed -o broken | awk '{ print $1 }' | sort -V | tail -n 1)
[ "$STATUS" = 1 ] || fail "library print aborted: exit status $STATUS, not 1"
said "print job $AGAIN on cups:broken was aborted" || fail "library print: said \"$(cat "$ERRORS")\""
[ "$(faults)" = "$JOB aborted cups:broken"$'\n'"$AGAIN aborted cups:broken" ] ||
  fail "the library holds the faults \"$(faults)\""

# 3. --no-wait leaves the job to the queue: exit 0 even for a queue that aborts it.
run "$LABEL" --no-wait --port cups:broken "$IMAGE"
[ "$STATUS" = 0 ] || fail "--no-wait: exit status $STATUS: $(cat "$ERRORS")"

# 4. A job still held when the wait runs out: said with the queue's state, exit 3.
run "$LABEL" --wait 1 --port cups:held "$IMAGE"
[ "$STATUS" = 4 ] || fail "held: exit status $STATUS, not 4"
said "on cups:held has not ended within 1 second; the queue is ready" ||
  fail "held: said \"$(cat "$ERRORS")\""

# 5. A job gone with its queue, deleted while the tool waits: of unknown fate, exit 1.
"$LABEL" --wait 30 --port cups:vanishing "$IMAGE" 2>"$ERRORS" >/dev/null &
TOOL=$!
held() { [ -n "$(lpstat -o vanishing 2>/dev/null)" ]; }
eventually held || fail "vanishing: the queue holds no job"
lpadmin -x vanishing
wait "$TOOL"
STATUS=$?
[ "$STATUS" = 1 ] || fail "vanishing: exit status $STATUS, not 1"
said "on cups:vanishing went with its queue: its fate is unknown" ||
  fail "vanishing: said \"$(cat "$ERRORS")\""

# 6. A target that fails says which and why.
while IFS='|' read -r target why; do
  run "$LABEL" --port "$target" "$IMAGE"
  [ "$STATUS" = 1 ] || fail "$target: exit status $STATUS, not 1"
  said "cannot print to $target: " && said "$why" || fail "$target: said \"$(cat "$ERRORS")\""
done <<'TARGETS'
cups:shut|Destination "shut" is not accepting jobs.
cups:missing|The printer or class does not exist.
/dev/full|No space left on device
TARGETS
run "$LABEL" --port '|exit 3' "$IMAGE"
said "cannot print to |exit 3: " && said "exited with status 3" || fail "|exit 3: said \"$(cat "$ERRORS")\""

e2e_end
