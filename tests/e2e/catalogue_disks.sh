#!/bin/bash
# quillmark-catalogue takes disks by their paths (a path that starts with a drive's letter is
# still a path), several at once, a drive only as a letter and a colon; and prints them as
# CSV and JSON. A disk that cannot be read is said with its path, the others still printed.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin catalogue_disks
CATALOGUE=$QM_BIN_DIR/quillmark-catalogue

mkdir -p "$FIXTURES/build/folder"
IMAGE=$FIXTURES/build/floppy.img
make_image "$IMAGE" "BOX ONE"
add_file "$IMAGE" README.TXT 1187 '1994-02-01 08:00:00'
printf 'hello\n' >"$FIXTURES/build/folder/notes.txt"
cd "$FIXTURES" || exit 1

# 1. A relative path starting with "b" is the image, not drive B.
out=$("$CATALOGUE" build/floppy.img 2>"$WORK/err")
status=$?
[ "$status" = 0 ] && grep -q '^Volume: BOX ONE$' <<<"$out" && grep -q '^README.TXT ' <<<"$out" ||
  fail "build/floppy.img: status $status: $out $(cat "$WORK/err")"

# 2. Several disks, each after a line naming it; a drive by its letter and colon.
out=$(QM4_B="$IMAGE" "$CATALOGUE" build/floppy.img build/folder B: 2>"$WORK/err")
[ "$(grep -c '^Disk: ' <<<"$out")" = 3 ] && grep -q '^Disk: build/folder$' <<<"$out" &&
  grep -q '^NOTES.TXT ' <<<"$out" && [ "$(grep -c '^Volume: BOX ONE$' <<<"$out")" = 2 ] ||
  fail "several disks: $out"

# 3. One disk missing: said with its path, the others printed, status 1.
out=$("$CATALOGUE" build/none.img build/floppy.img 2>"$WORK/err")
status=$?
[ "$status" = 1 ] && grep -q 'quillmark-catalogue: build/none.img: No such file or directory' "$WORK/err" &&
  grep -q '^Volume: BOX ONE$' <<<"$out" || fail "a missing disk: status $status: $(cat "$WORK/err")"

# 4. A drive that cannot be read is said with the path it is mapped to; one whose path leads
#    nowhere with what to set instead (it used to be "A:: ..." with no path at all).
mkfifo "$FIXTURES/fifo"
out=$(QM4_A="$FIXTURES/nowhere/fd0" QM4_B="$FIXTURES/fifo" "$CATALOGUE" A: B: 2>"$WORK/err")
status=$?
expected="quillmark-catalogue: drive A is $FIXTURES/nowhere/fd0, which does not exist; set QM4_A to a disk image file, a block device or a directory
quillmark-catalogue: drive B ($FIXTURES/fifo): no disk there: no medium, or neither a directory, an image file nor a block device"
[ "$status" = 1 ] && [ "$(cat "$WORK/err")" = "$expected" ] ||
  fail "drives that cannot be read: status $status: $(cat "$WORK/err")"
if [ ! -e /dev/fd0 ]; then
  env -u QM4_A "$CATALOGUE" 2>"$WORK/err"
  grep -qxF "quillmark-catalogue: drive A is /dev/fd0, which does not exist; set QM4_A to a disk image file, a block device or a directory" "$WORK/err" ||
    fail "no QM4_A, no /dev/fd0: $(cat "$WORK/err")"
fi

# 5. CSV and JSON, as quillmark-library exports reads: every disk's rows.
"$CATALOGUE" --json build/floppy.img build/folder >"$WORK/json" || fail "--json: status $?"
python3 - "$WORK/json" <<'PY' || fail "--json: $(cat "$WORK/json")"
import json, sys
disks = json.load(open(sys.argv[1]))["disks"]
assert [d["target"] for d in disks] == ["build/floppy.img", "build/folder"], disks
assert [d["volume"] for d in disks][0] == "BOX ONE"
assert "README.TXT" in [e["name"].strip() for e in disks[0]["entries"]]
assert "NOTES.TXT" in [e["name"].strip() for e in disks[1]["entries"]]
PY
out=$("$CATALOGUE" --csv build/floppy.img build/folder)
[ "$(grep -c 'README.TXT' <<<"$out")" = 1 ] && [ "$(grep -c 'NOTES.TXT' <<<"$out")" = 1 ] ||
  fail "--csv: $out"
# 5. --full: every level (three here, beyond the two a label holds) and the long names, the
#    VFAT ones of an image and the host's of a directory.
DEEP=$FIXTURES/deep
mkdir -p "$DEEP/Letters Home/Old Ones/Older"
printf 'x\n' >"$DEEP/Letters Home/Old Ones/Older/Dear Aunt Mary.txt"
make_image "$FIXTURES/deep.img" DEEP
(export LC_ALL=C.UTF-8; mcopy -s -i "$FIXTURES/deep.img" "$DEEP"/* ::/)
for disk in deep.img deep; do
  out=$("$CATALOGUE" --full "$disk" 2>"$WORK/err")
  grep -q '^DEARAU~1.TXT .*  Letters Home/Old Ones/Older/Dear Aunt Mary.txt$' <<<"$out" ||
    fail "--full $disk: $out $(cat "$WORK/err")"
  "$CATALOGUE" "$disk" | grep -q '^DEARAU~1.TXT' && fail "$disk: the third level is on the catalogue"
  "$CATALOGUE" --full --json "$disk" | python3 -c '
import json, sys
entries = json.load(sys.stdin)["disks"][0]["entries"]
names = {e["longPath"]: e["name"] for e in entries}
assert names["Letters Home/Old Ones/Older/Dear Aunt Mary.txt"] == "DEARAU~1.TXT", names
assert [e["directory"].count("\\") for e in entries if e["name"] == "DEARAU~1.TXT"] == [2]
' || fail "--full --json $disk"
  "$CATALOGUE" --full --csv "$disk" | head -1 | grep -q '^disk,directory,name,long_path,size,date,time,attributes' ||
    fail "--full --csv $disk"
done

"$CATALOGUE" --xml build/floppy.img >/dev/null 2>"$WORK/err"
[ $? = 2 ] && [ "$(cat "$WORK/err")" = "quillmark-catalogue: unknown option --xml
Try 'quillmark-catalogue --help' for more information." ] || fail "--xml: $(cat "$WORK/err")"

e2e_end
