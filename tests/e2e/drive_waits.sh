#!/bin/bash
# The real binary in a real terminal with drives that make it wait: a disk whose every sector
# read is slow shows "- Reading -" while it is read, and a drive that is a FIFO is a drive not
# ready, with its prompt, instead of a program frozen in open().
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin drive_waits

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" SLOWDISK
add_file "$IMAGE" README.TXT 1187 '1993-03-01 10:15:00'

# Row 12, columns 33-47, where the read says what it does.
reading() {
  local line
  line=$(row 12)
  [ "${line:32:15}" = "  - Reading -  " ]
}

# 1. Every pread(2) of the program waits 0.2 s before it runs, as on a real floppy drive: the
# read takes seconds, and row 12 says so all the while. (The leak check cannot run under
# strace, so it is left out here.)
BIN_PREFIX="strace -f -o /dev/null -e trace=pread64 -e inject=pread64:delay_enter=200000"
start slow 80 25 "QM4_A='$IMAGE' ASAN_OPTIONS=detect_leaks=0"
BIN_PREFIX=
expect_screen QUILMARK.CFG
tm send-keys -t slow R 1
eventually reading ||
  fail "slow: no \"- Reading -\" on row 12 while the disk is read:"$'\n'"$(screen)"
# The read goes on to its end all the same (some 15 reads, 3 s).
expect_screen "Volume: SLOWDISK"
quit_program

# 2. A FIFO as drive A, with nobody writing to it: the disk prompt comes and the keys answer
# it. Abort leaves the read; Continue, once a disk is there instead, reads it.
mkfifo "$FIXTURES/drive"
start fifo 80 25 "QM4_A='$FIXTURES/drive'"
expect_screen QUILMARK.CFG
keys_then "Disk not found in drive A! -- [C]ontinue [A]bort" R 1
tm send-keys -t fifo A
expect_highlight 6 "2. Print Label"  # the read abandoned, the Read menu open again
shows "Disk not found" && fail "fifo: Abort left the prompt on the screen:"$'\n'"$(screen)"
keys_then "Disk not found in drive A! -- [C]ontinue [A]bort" 1
rm "$FIXTURES/drive"
cp "$IMAGE" "$FIXTURES/drive"
keys_then "Volume: SLOWDISK" C
quit_program

# 3. Drive A names nothing there is (no QM4_A and no /dev/fd0, or a path that leads nowhere):
# the disk prompt as for an empty drive, and on the way out, by Quit Program or a signal, one
# line on standard error that says what drive A is and what to set.
advice() {
  echo "Quillmark: drive A is $1, which does not exist; set QM4_A to a disk image file, a block device or a directory"
}
joined_screen() { tm capture-pane -p -J -t "$CASE"; }
expect_advice() {
  eventually grep -qF -- "$1" <(joined_screen) ||
    fail "$CASE: no line \"$1\" after the program:"$'\n'"$(joined_screen)"
}
start nowhere 80 25 "QM4_A='$FIXTURES/nowhere/fd0'"
expect_screen QUILMARK.CFG
keys_then "Disk not found in drive A! -- [C]ontinue [A]bort" R 1
tm send-keys -t nowhere A
expect_highlight 6 "2. Print Label"
quit_program
expect_advice "$(advice "$FIXTURES/nowhere/fd0")"
start interrupted 80 25 "QM4_A='$FIXTURES/nowhere/fd0'"
expect_screen QUILMARK.CFG
keys_then "Disk not found in drive A! -- [C]ontinue [A]bort" R 1
kill -INT "$PID"
expect_restored "interrupted at the disk prompt"
expect_advice "$(advice "$FIXTURES/nowhere/fd0")"
if [ ! -e /dev/fd0 ]; then
  BIN_PREFIX="env -u QM4_A"
  start no-fd0 80 25
  BIN_PREFIX=
  expect_screen QUILMARK.CFG
  keys_then "Disk not found in drive A! -- [C]ontinue [A]bort" R 1
  tm send-keys -t no-fd0 A
  expect_highlight 6 "2. Print Label"
  quit_program
  expect_advice "$(advice /dev/fd0)"
fi

e2e_end
