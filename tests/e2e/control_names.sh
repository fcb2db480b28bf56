#!/bin/bash
# A real FAT image whose volume label and file name hold control bytes (ESC, BEL, FF), written
# into the directory entries as raw bytes: the screen shows their CP437 glyphs, while the
# printer and the headless catalogue get "?" for each, in the same columns. The printed stream
# is byte for byte that of the same disk with "?" in those places.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin control_names

# The root directory of a 1.44 MB image starts at sector 19 (a boot sector, two FATs of 9):
# its first entry is the volume label, its second the file.
ROOT=$((19 * 512))
# IMAGE VOLUME NAME: the image with the 11 bytes of each entry's name as given (printf form).
make_named_image() {
  make_image "$1" "WORK DISK"
  add_file "$1" FNAMEXYZ.DAT 300 '1993-05-11 12:34:56'
  printf "$2" | dd of="$1" bs=1 seek=$ROOT conv=notrunc status=none
  printf "$3" | dd of="$1" bs=1 seek=$((ROOT + 32)) conv=notrunc status=none
}
RAW=$FIXTURES/raw.img
PLAIN=$FIXTURES/plain.img
make_named_image "$RAW" 'WORK\aDISK  ' 'F\033N\aM\fXZDAT'
make_named_image "$PLAIN" 'WORK?DISK  ' 'F?N?M?XZDAT'

# 1. The headless catalogue: placeholders, and no control byte but the line ends.
listing=$(QM4_A="$RAW" "$QM_BIN_DIR/quillmark-catalogue" A:)
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' <<<"$listing" &&
  fail "quillmark-catalogue wrote control bytes:"$'\n'"$(cat -v <<<"$listing")"
grep -qx 'Volume: WORK?DISK' <<<"$listing" || fail "no volume WORK?DISK:"$'\n'"$listing"
grep -q '^F?N?M?XZ.DAT      300   5-11-1993  12:34:56pm  _____A$' <<<"$listing" || fail "no file F?N?M?XZ.DAT:"$'\n'"$listing"

# 2. The program prints each disk; the streams are the same.
BIN_PREFIX=$FIXED_CLOCK
for image in RAW PLAIN; do
  start "print-$image" 80 25 "QM4_A='${!image}'"
  expect_screen QUILMARK.CFG
  keys_then "Selected: 2 " R 1
  [ "$image" = RAW ] && expect_screen "WORK•DISK"  # the screen shows the glyph of BEL
  tm send-keys -t "$CASE" R 2
  expect_highlight 5 "1. Read Drive A"  # the job has ended
  quit_program
  cp "$WORK/LPT1.PRN" "$FIXTURES/$image.prn"
done
cmp "$FIXTURES/RAW.prn" "$FIXTURES/PLAIN.prn" ||
  fail "the names' control bytes reached the printer:"$'\n'"$(diff <(cat -v "$FIXTURES/PLAIN.prn") <(cat -v "$FIXTURES/RAW.prn"))"
grep -q 'F?N?M?XZ.DAT' "$FIXTURES/RAW.prn" || fail "no F?N?M?XZ.DAT in the printed stream"

e2e_end
