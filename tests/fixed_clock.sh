#!/bin/bash
# demo/fixed-clock runs its command even where a faketime that was killed left its semaphore
# and shared memory under the process id the new run is given (faketime itself then fails
# with "sem_open: File exists"), and removes nothing but what was left under that id.
set -u
clock=$1
other=/dev/shm/sem.faketime_sem_999999999
touch "$other"
# The leftovers are made under the id of the shell that then becomes fixed-clock.
out=$(bash -c 'touch "/dev/shm/sem.faketime_sem_$$" "/dev/shm/faketime_shm_$$"
               exec "$0" -f "2000-01-02 03:04:05" date -u +%F' "$clock" 2>&1)
status=0
[ "$out" = 2000-01-02 ] || { echo "FAIL: fixed-clock over a left semaphore said: $out"; status=1; }
[ -e "$other" ] || { echo "FAIL: another process id's semaphore was removed"; status=1; }
rm -f "$other"
exit "$status"
