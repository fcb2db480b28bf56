#!/bin/bash
# The real binary in a real terminal reads drive A from an ImageDisk file and from a zipped
# image, both made from one raw floppy by the archivists' tools, through Read Drive: the
# status panel shows what it shows for the raw image, and neither file is written. A
# container that crashes its decoder is a disk that cannot be read, and so is a container
# where quillmark-unpack, which decodes it, is not installed with the program: a raw image
# reads all the same, and quillmark-catalogue says what is missing.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin image_formats

RAW=$FIXTURES/floppy.raw
make_image "$RAW" ARCHIVED
add_file "$RAW" README.TXT 1187 '1993-03-01 10:15:00'
add_directory "$RAW" DOCS
add_file "$RAW" DOCS/NOTES.TXT 513 '1992-11-20 20:02:14'
add_file "$RAW" ALPHA.BIN 12345 '1994-01-31 23:59:58'
# Named as no image is named: the program goes by what a file holds.
dsktrans -itype raw -otype imd "$RAW" "$FIXTURES/box-17.dat" >/dev/null 2>&1
(cd "$FIXTURES" && zip -q box-18.zip floppy.raw)

# The status panel after Read Drive A from IMAGE, in PANEL.
read_panel() {
  start "$2" 80 25 "QM4_A='$1'"
  expect_screen QUILMARK.CFG
  keys_then "ARCHIVED" R 1
  PANEL=$(screen | sed -n 12,16p)
  quit_program
}

read_panel "$RAW" raw
expected=$PANEL
[[ $expected == *"# Files: 5"* ]] || fail "the raw image's panel:"$'\n'"$expected"
for image in box-17.dat box-18.zip; do
  before=$(sha256sum "$FIXTURES/$image")
  read_panel "$FIXTURES/$image" "${image%%.*}"
  [ "$PANEL" = "$expected" ] || fail "$image reads as"$'\n'"$PANEL"$'\n'"not"$'\n'"$expected"
  [ "$(sha256sum "$FIXTURES/$image")" = "$before" ] || fail "$image was written"
done

# A CopyQM file cut short, on which libdsk's decoder crashes: Read Drive meets a disk that
# cannot be read, and the program ends with its report for one, the terminal put back.
dsktrans -itype raw -otype copyqm "$RAW" "$FIXTURES/whole.cqm" >/dev/null 2>&1
head -c 300 "$FIXTURES/whole.cqm" >"$FIXTURES/cut.cqm"
start cut 80 25 "QM4_A='$FIXTURES/cut.cqm'"
expect_screen QUILMARK.CFG
keys_then "Error  72 found" R 1
expect_restored "a CopyQM file cut short"

# The program and quillmark-catalogue installed without quillmark-unpack in their helper folder.
LONE=$FIXTURES/lone
mkdir "$LONE"
cp "$QM_BIN_DIR/quillmark" "$QM_BIN_DIR/quillmark-catalogue" "$LONE/"
BIN=$LONE/quillmark
read_panel "$RAW" lone-raw
[ "$PANEL" = "$expected" ] || fail "without the tool, the raw image reads as"$'\n'"$PANEL"
start lone-imd 80 25 "QM4_A='$FIXTURES/box-17.dat'"
expect_screen QUILMARK.CFG
keys_then "Error  72 found" R 1
expect_restored "an ImageDisk file without the tool"
catalogue() { "$LONE/quillmark-catalogue" "$1" 2>&1 >/dev/null; }
said=$(catalogue "$FIXTURES/box-18.zip")
[ $? = 1 ] && [ "$said" = "quillmark-catalogue: $FIXTURES/box-18.zip: not a FAT disk, or its \
boot sector or FAT is damaged; $LONE/../libexec/quillmark/quillmark-unpack, which reads copiers' containers and \
archives, is not installed" ] || fail "a zip without the tool: $said"
said=$(catalogue "$RAW") || fail "the raw image without the tool: $said"

e2e_end
