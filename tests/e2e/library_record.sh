#!/bin/bash
# The disk library in the real program: what a session reads, comments and prints is in the
# library for quillmark-library, and SQLite is loaded only for it; two programs record into
# one library at once; a damaged or read-only library leaves the labelling as it was and is
# said once at exit.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin library_record

TOOL=$QM_BIN_DIR/quillmark-library
IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" RECORDED
add_file "$IMAGE" ALPHA.TXT 10 '1993-03-01 10:15:00'
add_file "$IMAGE" BETA.TXT 20 '1993-03-01 10:15:00'
OTHER=$FIXTURES/other.img
make_image "$OTHER" SECOND
add_file "$OTHER" GAMMA.TXT 30 '1993-03-01 10:15:00'
LIBRARY=$XDG_DATA_HOME/quillmark/library.sqlite
unchattr() { [ -e "$1" ] && chattr -i "$1" 2>/dev/null; true; }
trap 'unchattr "$FIXTURES/readonly.sqlite"; e2e_cleanup' EXIT

# 1. Read, comment, print, quit: quillmark-library shows it all, and prints the same labels.
start record 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
# SQLite is loaded with the library, at the first recorded read, and never before it.
loaded_sqlite() { grep -q libsqlite3 "/proc/$PID/maps"; }
grep -q 'libc\.so' "/proc/$PID/maps" || fail "record: the program's libraries cannot be read"
! loaded_sqlite || fail "record: the program has loaded SQLite at the menu"
keys_then "RECORDED" R 1
eventually loaded_sqlite || fail "record: the program has not loaded SQLite for a recorded read"
keys_then "ALPHA.TXT" C 1
tm send-keys -t record -l "first file"
keys_then "BETA.TXT" Enter
tm send-keys -t record -l "it's the second"
tm send-keys -t record Enter Enter
expect_highlight 5 "1. Enter File Comments"
keys_then "Comment # 1:►" C 2
tm send-keys -t record -l "a disk comment"
tm send-keys -t record Enter Enter Enter Enter Enter
expect_highlight 5 "1. Enter File Comments"  # the menu comes back on its first item
tm send-keys -t record R 2
expect_highlight 5 "1. Read Drive A"  # the job has ended
quit_program
shows "disk library unavailable" && fail "record: the library was said unavailable"
shown=$(QM4_LIBRARY=$LIBRARY "$TOOL" show RECORDED)
for line in "Disk 1: RECORDED" "from drive A ($IMAGE)" "Files: 3  Free: 1456640  Total: 1457664" \
  "ALPHA.TXT         10  3-01-1993 10:15:00am _____A  first file" \
  "BETA.TXT          20  3-01-1993 10:15:00am _____A  it's the second" "Comment 1: a disk comment"; do
  grep -qF -- "$line" <<<"$shown" || fail "record: no \"$line\" in show:"$'\n'"$shown"
done
# The program's stream is the labels and, at quit, the closing codes of the configuration.
QM4_LIBRARY=$LIBRARY QM4=$HOMEDIR "$TOOL" print RECORDED >"$FIXTURES/again.prn"
printf '\x12\x1bT\x1b@' >>"$FIXTURES/again.prn"
cmp -s "$FIXTURES/again.prn" "$WORK/LPT1.PRN" ||
  fail "record: quillmark-library print differs from Print Label:"$'\n'"$(diff <(cat -v "$WORK/LPT1.PRN") <(cat -v "$FIXTURES/again.prn"))"

# 2. Two programs at once on one library: both read, both reads kept, nothing said.
start first 80 25 "QM4_A='$IMAGE'"
tm new-session -d -s second -x 80 -y 25 \
  "TERM=xterm-256color TZ=UTC QM4='$HOMEDIR' QM4_LPT1='$WORK/LPT2.PRN' QM4_A='$OTHER' XDG_DATA_HOME='$XDG_DATA_HOME' '$BIN'; echo \$? > '$WORK/second'; exec sleep 300"
expect_screen QUILMARK.CFG
CASE=second expect_screen QUILMARK.CFG
for round in 1 2 3; do
  tm send-keys -t first R 1
  tm send-keys -t second R 1
  CASE=first expect_highlight 6 "2. Print Label"
  CASE=second expect_highlight 6 "2. Print Label"
done
tm send-keys -t second Q 1
eventually test -s "$WORK/second" || fail "first+second: the second program did not end"
CASE=second shows "disk library unavailable" && fail "second: $(CASE=second screen)"
tm kill-session -t second
quit_program
shows "disk library unavailable" && fail "first: $(screen)"
reads() { QM4_LIBRARY=$LIBRARY "$TOOL" list | awk -v v="$1" '$2 == v { print $5 }'; }
[ "$(reads RECORDED)" = 4 ] || fail "first+second: RECORDED has $(reads RECORDED) reads, not 4"
[ "$(reads SECOND)" = 3 ] || fail "first+second: SECOND has $(reads SECOND) reads, not 3"

# 3. A damaged and a read-only library: the labels print as they do without a library, and
#    the one line after the program has gone says why the library was not used.
head -c 8192 /dev/urandom >"$FIXTURES/damaged.sqlite"
cp "$LIBRARY" "$FIXTURES/readonly.sqlite"
chmod 0400 "$FIXTURES/readonly.sqlite"
[ "$(id -u)" = 0 ] && chattr +i "$FIXTURES/readonly.sqlite"
for library in off damaged readonly; do
  file=$FIXTURES/$library.sqlite
  [ "$library" = off ] && file=off
  start "$library" 80 25 "QM4_A='$IMAGE' QM4_LIBRARY='$file'"
  expect_screen QUILMARK.CFG
  keys_then "RECORDED" R 1
  tm send-keys -t "$library" R 2
  expect_highlight 5 "1. Read Drive A"
  quit_program
  if [ "$library" = off ]; then
    cp "$WORK/LPT1.PRN" "$FIXTURES/unrecorded.prn"
    shows "disk library" && fail "off: the library was spoken of:"$'\n'"$(screen)"
    continue
  fi
  cmp -s "$FIXTURES/unrecorded.prn" "$WORK/LPT1.PRN" || fail "$library: the labels differ"
  expect_screen "Quillmark: disk library unavailable: $file: "
  [ "$(screen | grep -c "disk library unavailable")" = 1 ] || fail "$library: said more than once"
done
unchattr "$FIXTURES/readonly.sqlite"

e2e_end
