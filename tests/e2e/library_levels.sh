#!/bin/bash
# The disk library keeps every level of every disk read, not only the label's rows: a file
# three levels down is found, shown and listed with its long name, whether the program,
# quillmark-label --record or quillmark-library add read the disk; a disk that cannot be read
# is recorded all the same; each disk has a UUID and may have an accession number; the event
# log says what became of each.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin library_levels

TOOL=$QM_BIN_DIR/quillmark-library
LABEL=$QM_BIN_DIR/quillmark-label
CONFIG=$HOMEDIR/QUILMARK.CFG
export QM4_LIBRARY=$FIXTURES/library.sqlite
has() { grep -qF -- "$2" <<<"$1" || fail "$CASE: no \"$2\" in:"$'\n'"$1"; }

IMAGE=$FIXTURES/deep.img
make_image "$IMAGE" DEEP
add_file "$IMAGE" README.TXT 10 '1993-03-01 10:15:00'
add_directory "$IMAGE" GAMES
add_directory "$IMAGE" GAMES/SAVES
add_directory "$IMAGE" GAMES/SAVES/OLD
add_file "$IMAGE" GAMES/SAVES/OLD/SLOT0.SAV 20 '1993-03-01 10:15:00'
add_file "$IMAGE" "GAMES/Saved high scores.dat" 30 '1993-03-01 10:15:00'
head -c 4096 /dev/urandom >"$FIXTURES/junk.img"

# 1. A box of three disks, one of them no FAT disk and one missing: three disks recorded.
CASE=box
"$LABEL" --config "$CONFIG" --record --port "$FIXTURES/box.prn" \
  "$IMAGE" "$FIXTURES/junk.img" "$FIXTURES/missing.img" 2>"$FIXTURES/box.err"
status=$?
[ "$status" = 1 ] || fail "$CASE: quillmark-label exited $status: $(cat "$FIXTURES/box.err")"
listed=$("$TOOL" list)
[ "$(grep -c '^ *[0-9]' <<<"$listed")" = 3 ] || fail "$CASE: not three disks:"$'\n'"$listed"
[ "$(grep -c '  unread$' <<<"$listed")" = 2 ] || fail "$CASE: not two unread:"$'\n'"$listed"
grep -Eq '^ +1  DEEP .*  [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$' \
  <<<"$listed" || fail "$CASE: no UUID for DEEP:"$'\n'"$listed"
events=$("$TOOL" events)
has "$events" "disk 1  read  complete  quillmark-label"
has "$events" "disk 2  read  failed  quillmark-label  not a FAT disk"
has "$events" "disk 3  read  failed  quillmark-label  No such file or directory"
has "$("$TOOL" show "$FIXTURES/junk.img")" "Unread: not a FAT disk"
# The images are hashed as they are read, the one that is no FAT disk too.
has "$("$TOOL" show "$IMAGE")" "Image sha256: $(sha256sum "$IMAGE" | cut -d' ' -f1)"
has "$("$TOOL" show "$FIXTURES/junk.img")" "Image md5: $(md5sum "$FIXTURES/junk.img" | cut -d' ' -f1)"
has "$events" "disk 1  fixity made  made  quillmark-label"

# 2. The deep file, found by name, by wildcard and by its long name's words.
CASE=search
for pattern in SLOT0 '*.SAV' 'high scores'; do
  found=$("$TOOL" search "$pattern")
  has "$found" "(from $IMAGE)"
done
has "$("$TOOL" search SLOT0)" "1 DEEP  GAMES\\SAVES\\OLD\\SLOT0.SAV  (from $IMAGE)"
shown=$("$TOOL" show --full "$IMAGE")
has "$shown" "Every level ("
has "$shown" "GAMES/SAVES/OLD/SLOT0.SAV"
has "$shown" "GAMES/Saved high scores.dat"
# The label's rows are the catalogue's, as before: the deep file is on no label.
grep -q SLOT0 "$FIXTURES/box.prn" && fail "$CASE: the label lists the deep file"

# 3. The program's own read records every level too.
CASE=program
cp "$IMAGE" "$FIXTURES/program.img"
mcopy -i "$FIXTURES/program.img" -D o "$FIXTURES/junk.img" ::/GAMES/SAVES/OLD/SLOT1.SAV
start program 80 25 "QM4_A='$FIXTURES/program.img' QM4_LIBRARY='$QM4_LIBRARY'"
expect_screen QUILMARK.CFG
keys_then "DEEP" R 1
quit_program
has "$("$TOOL" search SLOT1)" "GAMES\\SAVES\\OLD\\SLOT1.SAV  (from $FIXTURES/program.img)"
has "$("$TOOL" events)" "read  complete  quillmark  "
has "$("$TOOL" show "$FIXTURES/program.img")" \
  "Image sha1: $(sha1sum "$FIXTURES/program.img" | cut -d' ' -f1)"
has "$("$TOOL" events)" "fixity made  made  quillmark  "

# 4. add records without printing; the accession number is shown, searched and names the disk.
CASE=add
cp "$IMAGE" "$FIXTURES/added.img"
( cd "$FIXTURES" && "$TOOL" add added.img ) || fail "$CASE: add exited $?"
"$TOOL" set "$FIXTURES/added.img" --accession "1994.7" || fail "$CASE: set exited $?"
has "$("$TOOL" search 1994.7)" "accession: 1994.7  (from $FIXTURES/added.img)"
has "$("$TOOL" show 1994.7)" "Accession: 1994.7"
has "$("$TOOL" list)" "accession 1994.7"
has "$("$TOOL" events 1994.7)" "read  complete  quillmark-library"

# 5. Fixity: add hashes each image and every file; verify finds the image the same, changed
#    or missing; duplicates finds a file on two disks; an unread image keeps its checksums.
CASE=fixity
make_image "$FIXTURES/other.img" OTHER
add_file "$FIXTURES/other.img" COPY.SAV 20 '1993-03-01 10:15:00'
"$TOOL" add "$FIXTURES/other.img" || fail "$CASE: add exited $?"
sha=$(sha256sum "$FIXTURES/added.img" | cut -d' ' -f1)
has "$("$TOOL" show "$FIXTURES/added.img")" "Image sha256: $sha"
has "$("$TOOL" show "$FIXTURES/added.img")" "Image md5: $(md5sum "$FIXTURES/added.img" | cut -d' ' -f1)"
dups=$("$TOOL" duplicates)
has "$dups" "$(head -c 20 /dev/zero | tr '\0' x | sha256sum | cut -d' ' -f1)  20 bytes"
has "$dups" "DEEP  GAMES\\SAVES\\OLD\\SLOT0.SAV  (from $FIXTURES/added.img)"
has "$dups" "OTHER  COPY.SAV  (from $FIXTURES/other.img)"
has "$("$TOOL" verify "$FIXTURES/added.img")" "$FIXTURES/added.img: same ($FIXTURES/added.img)"
printf 'x' | dd of="$FIXTURES/added.img" bs=1 seek=40000 conv=notrunc 2>/dev/null
verified=$("$TOOL" verify "$FIXTURES/added.img")
status=$?
[ "$status" = 1 ] || fail "$CASE: verify of a changed image exited $status"
has "$verified" "changed ($FIXTURES/added.img: md5 sha1 sha256 differ)"
rm "$FIXTURES/other.img"
has "$("$TOOL" verify --all)" "missing ($FIXTURES/other.img)"
has "$("$TOOL" events "$FIXTURES/added.img")" "fixity verified  changed  quillmark-library"
"$TOOL" add "$FIXTURES/junk.img" 2>/dev/null
has "$("$TOOL" show "$FIXTURES/junk.img")" "Image sha256: $(sha256sum "$FIXTURES/junk.img" | cut -d' ' -f1)"

# The image changed: add reads it again, and show says which file changed since the last read.
CASE=history
mcopy -o -i "$FIXTURES/added.img" "$FIXTURES/junk.img" ::/README.TXT
"$TOOL" add "$FIXTURES/added.img" || fail "$CASE: add exited $?"
shown=$("$TOOL" show "$FIXTURES/added.img")
has "$shown" "complete: 0 added, 0 removed, 1 changed (README.TXT)"

# 6. Export: every file at every level, with its long path and checksum, the disk's comments,
#    its image's checksums and its read date in ISO 8601; the JSON's files likewise.
CASE=export
"$TOOL" export --csv -o "$FIXTURES/all.csv" || fail "$CASE: export --csv exited $?"
"$TOOL" export --json -o "$FIXTURES/all.json" || fail "$CASE: export --json exited $?"
checked=$(python3 - "$FIXTURES" <<'PY'
import csv, json, re, sys
d = sys.argv[1]
with open(d + "/all.csv", newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
deep = [r for r in rows if r["name"] == "SLOT0.SAV" and r["target"].endswith("/added.img")]
assert deep and deep[0]["row"] == "" and deep[0]["directory"] == "GAMES\\SAVES\\OLD", deep
assert len(deep[0]["sha256"]) == 64 and len(deep[0]["image_sha256"]) == 64, deep[0]
assert re.fullmatch(r"\d{4}-\d\d-\d\d", deep[0]["read_date"]), deep[0]["read_date"]
assert deep[0]["accession"] == "1994.7" and len(deep[0]["uuid"]) == 36, deep[0]
readme = [r for r in rows if r["name"] == "README.TXT" and r["target"].endswith("/added.img")]
assert readme and readme[0]["row"] != "", readme
with open(d + "/all.json", encoding="utf-8") as f:
    disks = json.load(f)["disks"]
added = [x for x in disks if x["target"].endswith("/added.img")][0]
assert re.fullmatch(r"\d{4}-\d\d-\d\d", added["readDate"]), added["readDate"]
assert "sha256" in added["imageFixity"], added["imageFixity"]
paths = {x["longPath"] for x in added["files"]}
assert "GAMES/SAVES/OLD/SLOT0.SAV" in paths and "GAMES/Saved high scores.dat" in paths, paths
print("parsed")
PY
)
[ "$checked" = parsed ] || fail "$CASE: $checked"
has "$("$TOOL" events)" "export  json  quillmark-library"

e2e_end
