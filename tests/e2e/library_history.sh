#!/bin/bash
# The disk library over several reads of one disk: a comment typed on an earlier read is
# shown, searched, exported and printed with the newest read, which says where it came from;
# a read of a damaged disk is kept as partial and never takes the place of a complete one;
# a Print Label that never printed is kept as abandoned or failed, not as a print; and
# quillmark-label --record says with its own status when nothing could be recorded.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin library_history

TOOL=$QM_BIN_DIR/quillmark-library
LABEL=$QM_BIN_DIR/quillmark-label
CONFIG=$HOMEDIR/QUILMARK.CFG
export QM4_LIBRARY=$FIXTURES/library.sqlite
# A sanitizer build accepts faketime's preloaded clock when not asked to come first.
export ASAN_OPTIONS=verify_asan_link_order=0
CLOSING=$'\x12\x1bT\x1b@'  # what the configuration's closing codes send at the end of a run

IMAGE=$FIXTURES/history.img
make_image "$IMAGE" HISTORY
add_file "$IMAGE" ALPHA.TXT 10 '1993-03-01 10:15:00'
add_file "$IMAGE" BETA.TXT 20 '1993-03-01 10:15:00'
add_directory "$IMAGE" DOCS
add_file "$IMAGE" DOCS/NOTES.TXT 30 '1993-03-01 10:15:00'

# Field N of the list line of VOLUME.
listed() { "$TOOL" list | awk -v v="$1" -v n="$2" '$2 == v { print $n }'; }
has() { grep -qF -- "$2" <<<"$1" || fail "$CASE: no \"$2\" in:"$'\n'"$1"; }
lacks() { grep -qF -- "$2" <<<"$1" && fail "$CASE: \"$2\" in:"$'\n'"$1"; }

# 1. Comments typed on the first read, others on the second: show, search, export and print
#    give them all with the newest read.
CASE=carried
printf '%s\n' 'history.img,ALPHA.TXT,alpha typed first' 'history.img,DOCS\NOTES.TXT,notes typed first' \
  >"$FIXTURES/first.csv"
printf '%s\n' 'history.img,BETA.TXT,beta typed second' >"$FIXTURES/second.csv"
"$LABEL" --config "$CONFIG" --record --comment "disk line typed first" \
  --comments "$FIXTURES/first.csv" --port "$FIXTURES/first.prn" "$IMAGE" || fail "$CASE: first read: $?"
first=$(listed HISTORY 6)
sleep 1  # the reads a second apart, so that each has a time of its own
"$LABEL" --config "$CONFIG" --record --comments "$FIXTURES/second.csv" --port "$FIXTURES/second.prn" \
  "$IMAGE" || fail "$CASE: second read: $?"
[ "$(listed HISTORY 5)" = 2 ] || fail "$CASE: $("$TOOL" list)"
shown=$("$TOOL" show HISTORY)
has "$shown" "ALPHA.TXT           10  3-01-1993 10:15:00am _____A  alpha typed first  (typed on the read of $first)"
has "$shown" "BETA.TXT            20  3-01-1993 10:15:00am _____A  beta typed second"
lacks "$shown" "beta typed second  (typed"
has "$shown" "DOCS\\NOTES.TXT      30  3-01-1993 10:15:00am _____A  notes typed first  (typed on the read of $first)"
has "$shown" "Comment 1: disk line typed first  (typed on the read of $first)"
found=$("$TOOL" search typed first)
has "$found" "1 HISTORY  ALPHA.TXT  alpha typed first"
has "$found" "1 HISTORY  DOCS\\NOTES.TXT  notes typed first"
has "$found" "1 HISTORY  disk comment: disk line typed first"
has "$("$TOOL" export --csv)" ",ALPHA.TXT,10,1993-03-01,10:15:00,_____A,alpha typed first,$first"
# The labels of the library's print are those a read with every comment typed on it prints.
cat "$FIXTURES/first.csv" "$FIXTURES/second.csv" >"$FIXTURES/all.csv"
"$LABEL" --config "$CONFIG" --comment "disk line typed first" --comments "$FIXTURES/all.csv" \
  --port "$FIXTURES/all.prn" "$IMAGE" || fail "$CASE: all comments: $?"
{ "$TOOL" print HISTORY --config "$CONFIG" || fail "$CASE: print: $?"; printf '%s' "$CLOSING"; } >"$FIXTURES/again.prn"
cmp -s "$FIXTURES/all.prn" "$FIXTURES/again.prn" ||
  fail "$CASE: print differs:"$'\n'"$(diff <(cat -v "$FIXTURES/all.prn") <(cat -v "$FIXTURES/again.prn"))"

# 2. The disk read again in the program, damaged: the read is kept as partial, and the complete
#    one stays the disk's read in every command. A disk read only damaged is marked, and print
#    takes it only with --partial.
CASE=partial
cp "$IMAGE" "$FIXTURES/damaged.img"
point_beyond_the_disk "$FIXTURES/damaged.img" 'DOCS       '
start partial 80 25 "QM4_A='$FIXTURES/damaged.img'"
expect_screen QUILMARK.CFG
keys_then "Disk not read completely!" R 1
keys_then "HISTORY" Enter
quit_program
[ "$(listed HISTORY 5)" = 3 ] || fail "$CASE: $("$TOOL" list)"
[ "$(listed HISTORY 4)" = 5 ] || fail "$CASE: the list counts a partial read's rows: $("$TOOL" list)"
lacks "$("$TOOL" list)" "partial"
shown=$("$TOOL" show HISTORY)
has "$shown" "DOCS\\NOTES.TXT      30  3-01-1993 10:15:00am _____A  notes typed first"
has "$shown" "Newer partial read: "
{ "$TOOL" print HISTORY --config "$CONFIG"; printf '%s' "$CLOSING"; } >"$FIXTURES/again.prn"
cmp -s "$FIXTURES/all.prn" "$FIXTURES/again.prn" || fail "$CASE: print took the partial read"
make_image "$FIXTURES/only.img" ONLYDAMAGED
add_directory "$FIXTURES/only.img" DOCS
add_file "$FIXTURES/only.img" DOCS/NOTES.TXT 30 '1993-03-01 10:15:00'
add_file "$FIXTURES/only.img" README.TXT 40 '1993-03-01 10:15:00'
point_beyond_the_disk "$FIXTURES/only.img" 'DOCS       '
start only 80 25 "QM4_A='$FIXTURES/only.img'"
expect_screen QUILMARK.CFG
keys_then "Disk not read completely!" R 1
keys_then "ONLYDAMAGED" Enter
quit_program
[ "$(listed ONLYDAMAGED 8)" = partial ] || fail "$CASE: not marked: $("$TOOL" list)"
has "$("$TOOL" show ONLYDAMAGED)" "Partial: some directories could not be read"
refused=$("$TOOL" print ONLYDAMAGED --config "$CONFIG" 2>&1 >"$FIXTURES/refused.prn")
status=$?
[ "$status" = 1 ] && [ ! -s "$FIXTURES/refused.prn" ] || fail "$CASE: print of a partial read: status $status"
has "$refused" "quillmark-library: the read of ONLYDAMAGED is partial (some directories could not be read): --partial prints it"
"$TOOL" print ONLYDAMAGED --config "$CONFIG" --partial >"$FIXTURES/partial.prn" || fail "$CASE: print --partial: $?"
grep -q README.TXT "$FIXTURES/partial.prn" || fail "$CASE: print --partial printed $(cat -v "$FIXTURES/partial.prn")"

# 3. Print Label abandoned at "Printer not ready!", then printed; one that fails on the
#    printer: only the one printed counts as a print.
CASE=prints
outcomes() {
  python3 - "$QM4_LIBRARY" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(" ".join(o for (o,) in db.execute(
    "SELECT p.outcome FROM print_job p JOIN disk_read r ON r.id = p.read_id"
    " JOIN disk d ON d.id = r.disk_id WHERE d.volume = 'PRINTS' ORDER BY p.id")))
PY
}
make_image "$FIXTURES/prints.img" PRINTS
add_file "$FIXTURES/prints.img" GAMMA.TXT 10 '1993-03-01 10:15:00'
mkfifo "$FIXTURES/printer.fifo"
start abandoned 80 25 "QM4_A='$FIXTURES/prints.img' QM4_LPT1='$FIXTURES/printer.fifo'"
expect_screen QUILMARK.CFG
keys_then "PRINTS" R 1
keys_then "Printer not ready! Place printer online" R 2
tm send-keys -t "$CASE" A
expect_highlight 5 "1. Read Drive A"
quit_program
start printed 80 25 "QM4_A='$FIXTURES/prints.img'"
expect_screen QUILMARK.CFG
keys_then "PRINTS" R 1
tm send-keys -t "$CASE" R 2
expect_highlight 5 "1. Read Drive A"
quit_program
start failed 80 25 "QM4_A='$FIXTURES/prints.img' QM4_LPT1='|false'"
expect_screen QUILMARK.CFG
keys_then "PRINTS" R 1
tm send-keys -t "$CASE" R 2
expect_restored "$CASE: a printer that fails"
CASE=prints
[ "$(outcomes)" = "abandoned printed failed" ] || fail "$CASE: the prints are \"$(outcomes)\""
has "$("$TOOL" show PRINTS)" "Printed: 1 time, last on "
"$LABEL" --config "$CONFIG" --record --port '|false' "$FIXTURES/prints.img" 2>/dev/null
[ "$(outcomes)" = "abandoned printed failed failed" ] ||
  fail "$CASE: quillmark-label's failed print is \"$(outcomes)\""

# 4. quillmark-label --record with a library it cannot record in: the labels print, and the
#    status (3) says that nothing was recorded.
CASE=unrecorded
"$LABEL" --config "$CONFIG" --port "$FIXTURES/unrecorded.prn" "$IMAGE" || fail "$CASE: no --record: $?"
head -c 8192 /dev/urandom >"$FIXTURES/damaged.sqlite"
QM4_LIBRARY=$FIXTURES/damaged.sqlite "$LABEL" --config "$CONFIG" --record \
  --port "$FIXTURES/recorded.prn" "$IMAGE" 2>"$FIXTURES/err"
status=$?
[ "$status" = 3 ] || fail "$CASE: status $status, not 3"
cmp -s "$FIXTURES/unrecorded.prn" "$FIXTURES/recorded.prn" || fail "$CASE: the labels differ"
has "$(cat "$FIXTURES/err")" "Quillmark: disk library unavailable: $FIXTURES/damaged.sqlite: "

e2e_end
