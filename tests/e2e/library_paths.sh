#!/bin/bash
# The disk library keeps the directory each row of a read came from: a disk with files two
# levels down, read by the real program, gives their paths in quillmark-library's show,
# search and both exports.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin library_paths

TOOL=$QM_BIN_DIR/quillmark-library
IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" PATHS
add_directory "$IMAGE" GAMES
add_directory "$IMAGE" GAMES/SAVES
add_file "$IMAGE" README.TXT 10 '1993-03-01 10:15:00'
add_file "$IMAGE" GAMES/README.TXT 20 '1993-03-01 10:15:00'
add_file "$IMAGE" GAMES/DOOM.EXE 30 '1993-03-01 10:15:00'
add_file "$IMAGE" GAMES/SAVES/SLOT1.SAV 40 '1993-03-01 10:15:00'
LIBRARY=$XDG_DATA_HOME/quillmark/library.sqlite
library() { QM4_LIBRARY=$LIBRARY "$TOOL" "$@"; }

start paths 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
keys_then "# Files: 7" R 1
quit_program

# show: each row by its path in the catalogue's order, the name's column as wide as the
# longest path; rows of one name keep the order they were listed in, the root's first. The
# image's checksums follow the rows.
rows=$(library show PATHS | sed -n '6,$p' | sed '/^Image md5:/,$d')
expected='GAMES\DOOM.EXE             30  3-01-1993 10:15:00am _____A
GAMES                   <DIR>            10:00:00am ____D_
PATHS                   <VOL>             9:26:52am ___V__
README.TXT                 10  3-01-1993 10:15:00am _____A
GAMES\README.TXT           20  3-01-1993 10:15:00am _____A
GAMES\SAVES             <DIR>            10:00:00am ____D_
GAMES\SAVES\SLOT1.SAV      40  3-01-1993 10:15:00am _____A'
[ "$rows" = "$expected" ] || fail "show:"$'\n'"$rows"$'\n'"not:"$'\n'"$expected"

# search: the disk, then the path of each hit.
expect_search() {
  local pattern=$1 expected=$2 found
  found=$(library search "$pattern")
  [ "$found" = "$expected" ] || fail "search $pattern:"$'\n'"$found"$'\n'"not:"$'\n'"$expected"
}
expect_search 'README.*' "1 PATHS  README.TXT  (from $IMAGE)"$'\n'"1 PATHS  GAMES\\README.TXT  (from $IMAGE)"
expect_search SLOT1 "1 PATHS  GAMES\\SAVES\\SLOT1.SAV  (from $IMAGE)"
expect_search '*.SAV' "1 PATHS  GAMES\\SAVES\\SLOT1.SAV  (from $IMAGE)"
expect_search SAVES "1 PATHS  GAMES\\SAVES  (from $IMAGE)"

# export: the directory of each row, "" in the root, as Python's csv and json read them.
library export --csv -o "$FIXTURES/paths.csv" || fail "export --csv failed"
library export --json -o "$FIXTURES/paths.json" || fail "export --json failed"
checked=$(python3 - "$FIXTURES" <<'PY' 2>&1
import csv, json, sys
d = sys.argv[1]
expected = {("", "GAMES"), ("", "README.TXT"), ("", "PATHS"), ("GAMES", "DOOM.EXE"),
            ("GAMES", "README.TXT"), ("GAMES", "SAVES"), ("GAMES\\SAVES", "SLOT1.SAV")}
with open(d + "/paths.csv", newline="", encoding="utf-8") as f:
    rows = {(r["directory"], r["name"]) for r in csv.DictReader(f)}
assert rows == expected, rows
with open(d + "/paths.json", encoding="utf-8") as f:
    entries = json.load(f)["disks"][0]["entries"]
assert {(e["directory"], e["name"]) for e in entries} == expected, entries
print("parsed")
PY
)
[ "$checked" = parsed ] || fail "export: $checked"

e2e_end
