#!/bin/bash
# quillmark-catalogue and quillmark-label say, with the path, why an archive holds no disk
# they read, each case in its own words: an encrypted zip, a zip of several images, an archive
# inside an archive, an empty archive, a damaged one, and an image larger than the largest
# removable disk (a 250 MB Zip disk), whose size is named. A 200 MB FAT16 image, zipped or
# gzipped, reads as the image itself does, unpacked as it streams: no process holds it in its
# own memory.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin archive_messages
CATALOGUE=$QM_BIN_DIR/quillmark-catalogue
LABEL=$QM_BIN_DIR/quillmark-label
cd "$FIXTURES" || exit 1

make_image floppy.img ARCHIVED
add_file floppy.img README.TXT 1187 '1993-03-01 10:15:00'
cp floppy.img other.img
cp floppy.img third.img
zip -q -e -P secret encrypted.zip floppy.img
zip -q several.zip floppy.img other.img third.img
zip -q inner.zip floppy.img && zip -q nested.zip inner.zip
gzip -c inner.zip >nested.gz
gzip -c floppy.img | gzip -c >twice.gz
zip -q empty.zip floppy.img && zip -q -d empty.zip floppy.img
mkdir folder && zip -q folder.zip folder
gzip -c </dev/null >empty.gz
zip -q cut.zip floppy.img && head -c 1000 cut.zip >cut-short.zip
# Larger than a 250 MB Zip disk by a megabyte: sparse, so it compresses to almost nothing.
truncate -s $((250640384 + 1048576)) huge.img
gzip -1 -c huge.img >huge.gz
zip -q -1 huge.zip huge.img
rm huge.img

LIMIT="larger than 250640384 bytes, the size of a 250 MB Zip disk, the largest disk read"
# What quillmark-catalogue says of each archive.
while IFS='|' read -r archive said; do
  out=$("$CATALOGUE" "$archive" 2>&1 >/dev/null)
  status=$?
  # shellcheck disable=SC2053 # a * in what is said stands for libarchive's own words
  [ "$status" = 1 ] && [[ $out == "quillmark-catalogue: $archive: "$said ]] ||
    fail "$archive: status $status, says"$'\n'"$out"$'\n'"not"$'\n'"quillmark-catalogue: $archive: $said"
done <<EOF
encrypted.zip|an encrypted zip archive: unpack it with its password, then read the image
several.zip|an archive of several images, not one (3: floppy.img, other.img, third.img): unpack the one to read
nested.zip|an archive inside an archive (inner.zip): unpack the outer one first
nested.gz|an archive inside an archive: unpack the outer one first
twice.gz|an archive inside an archive: unpack the outer one first
empty.zip|an empty archive: it holds no image
folder.zip|an empty archive: it holds no image
empty.gz|an empty archive: it holds no image
cut-short.zip|a damaged archive (*)
huge.gz|an archive whose image is $LIMIT
huge.zip|an archive whose image is $LIMIT
EOF

# quillmark-label says the same, and labels the disks it can read.
"$LABEL" --port "$FIXTURES/box.prn" encrypted.zip floppy.img 2>"$WORK/err"
status=$?
[ "$status" = 1 ] && [ "$(cat "$WORK/err")" = "quillmark-label: encrypted.zip: cannot be labelled: \
an encrypted zip archive: unpack it with its password, then read the image" ] &&
  grep -q ARCHIVED box.prn || fail "quillmark-label: status $status, says"$'\n'"$(cat "$WORK/err")"

# A 200 MB FAT16 disk with a file on it, gzipped, zipped, and zipped as it is (stored).
mkfs.fat -F 16 -n BIGDISK -C big.img 204800 >/dev/null
add_file big.img LARGE.TXT 4321 '1998-07-06 05:04:03'
gzip -1 -c big.img >big.gz
zip -q -1 big.zip big.img
zip -q -0 stored.zip big.img
expected=$("$CATALOGUE" big.img) || fail "big.img: status $?"
grep -q '^Volume: BIGDISK$' <<<"$expected" && grep -q '^LARGE.TXT ' <<<"$expected" ||
  fail "big.img reads as"$'\n'"$expected"
rm big.img
for archive in big.gz big.zip stored.zip; do
  # The largest resident set of quillmark-catalogue and of the quillmark-unpack it runs.
  out=$(/usr/bin/time -f '%M' -o "$WORK/kb" "$CATALOGUE" "$archive" 2>&1)
  status=$?
  [ "$status" = 0 ] && [ "$out" = "$expected" ] ||
    fail "$archive: status $status, reads as"$'\n'"$out"$'\n'"not"$'\n'"$expected"
  [ "$(tail -1 "$WORK/kb")" -lt $((100 * 1024)) ] ||
    fail "$archive: a process held $(tail -1 "$WORK/kb") KB, half the disk or more"
done

e2e_end
