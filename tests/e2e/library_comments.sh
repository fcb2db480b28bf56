#!/bin/bash
# The disk library in the real program: a kill -9 in the middle of a comment session loses
# only the field being typed, and the next start goes on with the same library.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin library_comments

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" KEEPME
add_file "$IMAGE" ALPHA.TXT 10 '1993-03-01 10:15:00'
add_file "$IMAGE" BETA.TXT 20 '1993-03-01 10:15:00'
add_file "$IMAGE" GAMMA.TXT 30 '1993-03-01 10:15:00'
LIBRARY=$XDG_DATA_HOME/quillmark/library.sqlite

# The library's rows and comments of its newest read, one "row name|comment" a line.
recorded() {
  python3 - "$LIBRARY" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for row, name, comment in db.execute(
        "SELECT row_number, name, comment FROM entry WHERE read_id ="
        " (SELECT max(id) FROM disk_read) ORDER BY row_number"):
    print(f"{row} {name.strip()}|{comment}")
for line, text in db.execute(
        "SELECT line, text FROM disk_comment WHERE read_id = (SELECT max(id) FROM disk_read)"
        " AND text <> '' ORDER BY line"):
    print(f"line {line}|{text}")
PY
}

start kill 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
keys_then "KEEPME" R 1
# Two disk comment lines, then two file comments; the third file's field is being typed
# when the program is killed.
keys_then "Comment # 1:►" C 2
tm send-keys -t kill -l "first disk line"
tm send-keys -t kill Enter
tm send-keys -t kill -l "it's 'quoted'"
tm send-keys -t kill Enter Enter Enter Enter
expect_highlight 5 "1. Enter File Comments"
keys_then "ALPHA.TXT" C 1
tm send-keys -t kill -l "alpha comment"
keys_then "BETA.TXT" Enter
tm send-keys -t kill -l "'; DROP TABLE entry; --"
keys_then "GAMMA.TXT" Enter
tm send-keys -t kill -l "never accepted"
expect_screen "never accepted"
kill -9 "$PID"
wait_gone || fail "kill: the program is still there"

expected="1 ALPHA.TXT|alpha comment
2 BETA.TXT|'; DROP TABLE entry; --
3 GAMMA.TXT|
4 KEEPME|
line 1|first disk line
line 2|it's 'quoted'"
[ "$(recorded)" = "$expected" ] || fail "after kill -9:"$'\n'"$(recorded)"$'\n'"not:"$'\n'"$expected"
[ "$(stat -c %a "$LIBRARY")" = 600 ] || fail "the library's mode is $(stat -c %a "$LIBRARY")"

# A new start opens the same library, with nothing to say about it.
start again 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
quit_program
[ "$(recorded)" = "$expected" ] || fail "after a new start:"$'\n'"$(recorded)"
shows "disk library unavailable" && fail "a new start complained:"$'\n'"$(screen)"

e2e_end
