#!/bin/bash
# A disk that cannot be read completely says so. A damaged FAT image and a host directory with
# a sub-directory its reader may not open: the headless catalogue tool prints what it could
# read, warns on standard error and ends with status 2; Read Drive in a real terminal shows a
# message that waits for a key. The configuration's drive line is "A  ", as a hand edit may
# leave it: Read Drive still reads drive A.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin damaged_disk

WARNING="quillmark-catalogue: warning: the disk in drive A could not be read completely; entries are missing"

IMAGE=$FIXTURES/damaged.img
make_image "$IMAGE" DAMAGED
add_file "$IMAGE" README.TXT 1187 '1993-03-01 10:15:00'
add_directory "$IMAGE" DOCS
add_file "$IMAGE" DOCS/NOTES.TXT 513 '1992-11-20 20:02:14'
SOUND=$FIXTURES/sound.img
cp "$IMAGE" "$SOUND"
point_beyond_the_disk "$IMAGE" 'DOCS       '

# quillmark-catalogue A: with drive A mapped to $1, run by the command words after it (none:
# by the test's own user); its output, standard error and status left in $WORK.
catalogue() {
  local target=$1
  shift
  "$@" env QM4_A="$target" ASAN_OPTIONS=verify_asan_link_order=0 \
    "$QM_BIN_DIR/quillmark-catalogue" A: >"$WORK/out" 2>"$WORK/err"
  echo $? >"$WORK/status"
}

# The tool's result: its status, the names it listed and its standard error.
expect_catalogue() {
  local status=$1 names=$2 err=$3 listed
  [ "$(cat "$WORK/status")" = "$status" ] || fail "$CASE: status $(cat "$WORK/status"), not $status"
  listed=$(sed -n '6,$p' "$WORK/out" | cut -c1-12 | tr -s ' \n' ' ')
  [ "$listed" = "$names" ] || fail "$CASE: listed \"$listed\", not \"$names\""
  [ "$(cat "$WORK/err")" = "$err" ] || fail "$CASE: standard error \"$(cat "$WORK/err")\""
}

CASE=tool_damaged_image
catalogue "$IMAGE"
expect_catalogue 2 "DAMAGED DOCS README.TXT " "$WARNING"

CASE=tool_sound_image
catalogue "$SOUND"
expect_catalogue 0 "DAMAGED DOCS NOTES.TXT README.TXT " ""

# quillmark-label leaves a disk not read completely off its labels, says so with its path,
# and still labels the sound one after it.
CASE=label_damaged_image
ASAN_OPTIONS=verify_asan_link_order=0 "$QM_BIN_DIR/quillmark-label" \
  --config "$HOMEDIR/QUILMARK.CFG" "$IMAGE" "$SOUND" >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" = 1 ] || fail "$CASE: status $status, not 1"
[ "$(cat "$WORK/err")" = "quillmark-label: $IMAGE: cannot be labelled: damaged: some of its directories could not be read; not labelled" ] ||
  fail "$CASE: standard error \"$(cat "$WORK/err")\""
[ "$(grep -c Avail "$WORK/out")" = 1 ] && grep -q NOTES.TXT "$WORK/out" ||
  fail "$CASE: the labels are not the sound disk's alone: $(cat -v "$WORK/out")"

# Mode 000 keeps an ordinary user out of a directory but not root: as root the tool runs as
# the user nobody.
CASE=tool_unreadable_host_directory
TREE=$FIXTURES/tree
mkdir -p "$TREE/Locked" "$TREE/Open"
touch "$TREE/Locked/In.txt" "$TREE/Open/Out.txt"
chmod 755 "$FIXTURES"
chmod 000 "$TREE/Locked"
AS_USER=()
[ "$(id -u)" = 0 ] && AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
catalogue "$TREE" "${AS_USER[@]}"
chmod 755 "$TREE/Locked"
expect_catalogue 2 "LOCKED OPEN OUT.TXT " "$WARNING"

# Read Drive on the damaged image: the message after the read, in its window on rows 12-14,
# then the menu with what could be read.
printf '%s\r\n' 4.8 N "A  " 1 1 1 027087049 027087048 015 018 027069 027070 027083049 027084 \
  027051018 027064 "Labels by Quillmark" >"$HOMEDIR/QUILMARK.CFG"
start read 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
keys_then "Disk not read completely!" R 1
frame() { local line; line=$(row "$1"); echo "${line:8:61}"; }
[ "$(frame 12)" = "┌───────────────────────────────────────────────────────────┐" ] &&
  [ "$(frame 14)" = "└───────────────────────────────────────────────────────────┘" ] ||
  fail "read: the message's window is not on rows 12-14, columns 9-69:"$'\n'"$(screen)"
tm send-keys -t read x
wait_for "# Files: 3" || fail "read: no \"# Files: 3\" after the key:"$'\n'"$(screen)"
[[ $(row 13) == *"Drive: A "* ]] || fail "read: row 13 is \"$(row 13)\""
shows "Disk not read completely!" && fail "read: the message stayed:"$'\n'"$(screen)"
quit_program

e2e_end
