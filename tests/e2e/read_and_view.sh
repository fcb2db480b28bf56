#!/bin/bash
# The real binary in a real terminal reads a real FAT image through the menu: the status
# panel's figures, View files with the sorted list, and a file excluded with the space bar.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin read_and_view

# Drive A: an 11-character label (DOS lists it as LABELNAM.E12), files copied out of name
# order, a directory with a file of its own.
IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" LABELNAME12
add_file "$IMAGE" ZETA.DAT 3000 '1993-05-06 07:08:10'
add_file "$IMAGE" README.TXT 1187 '1993-03-01 10:15:00'
add_directory "$IMAGE" DOCS
add_file "$IMAGE" DOCS/NOTES.TXT 513 '1992-11-20 20:02:14'
add_file "$IMAGE" ALPHA.BIN 12345 '1994-01-31 23:59:58'
add_file "$IMAGE" MID 0 '1993-12-24 12:00:00'
add_file "$IMAGE" B.TXT 1 '1990-06-06 06:06:06'

# The list's rows as "name|size|date|time", from the window's columns 18-62.
list_rows() {
  local line
  screen | sed -n "10,$((9 + $1))p" | while IFS= read -r line; do
    echo "${line:17:12}|${line:31:7}|${line:40:10}|${line:52:10}"
  done
}

start read 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
keys_then "LABELNAME12" R 1

# The panel: 8 entries (the label and DOCS among them), all selected; 2847 clusters of 512
# bytes in all, less 25 for ALPHA.BIN, 6 for ZETA.DAT, 3 for README.TXT, 2 for NOTES.TXT,
# 1 each for DOCS and B.TXT (MID takes none).
expect_row 13 "  │    Drive: A                            # Files: 8        Free: 1438208   │"
expect_row 14 "  │   Volume: LABELNAME12            ▌    Selected: 8       Total: 1457664   │"
expect_golden read_panel.txt "$(screen | sed -n 12,23p)"
expect_highlight 6 "2. Print Label"  # the Read menu reopens on the next step

# View files: every entry in name order, the directory and the label (at the time mkfs.fat
# gives it with --invariant) with their marks.
keys_then "[FileName  -   Size   -   Date   -   Time]" 3
expect_golden view_files.txt "$(screen)"
expected="ALPHA.BIN   |  12345| 1-31-1994|11:59:58pm
B.TXT       |      1| 6-06-1990| 6:06:06am
DOCS        |  <DIR>|          |10:00:00am
LABELNAM.E12|  <VOL>|          | 9:26:52am
MID         |      0|12-24-1993|12:00:00pm
NOTES.TXT   |    513|11-20-1992| 8:02:14pm
README.TXT  |   1187| 3-01-1993|10:15:00am
ZETA.DAT    |   3000| 5-06-1993| 7:08:10am"
[ "$(list_rows 8)" = "$expected" ] || fail "the list:"$'\n'"$(list_rows 8)"$'\n'"not:"$'\n'"$expected"
# The window fits the eight rows: its bottom frame right under them.
[[ $(row 18) == *"╘═══"* ]] || fail "the list window is not eight rows high:"$'\n'"$(screen)"

# MID marked with the space bar and Enter: it leaves the catalogue, Selected drops by one.
tm send-keys -t read Down Down Down Down Space Enter
expect_row 14 "  │   Volume: LABELNAME12            ▌    Selected: 7       Total: 1457664   │"
expect_row 13 "  │    Drive: A                            # Files: 8        Free: 1438208   │"
expect_highlight 5 "1. Read Drive A"  # back on the first item
keys_then "[FileName  -   Size   -   Date   -   Time]" 3
[ "$(list_rows 7 | cut -c1-12 | tr -s ' \n' ' ')" = \
  "ALPHA.BIN B.TXT DOCS LABELNAM.E12 NOTES.TXT README.TXT ZETA.DAT " ] ||
  fail "after the exclusion:"$'\n'"$(list_rows 7)"
[[ $(row 17) == *"╘═══"* ]] || fail "the list window is not seven rows high:"$'\n'"$(screen)"
tm send-keys -t read Enter
expect_highlight 5 "1. Read Drive A"  # back on the first item
expect_row 14 "  │   Volume: LABELNAME12            ▌    Selected: 7       Total: 1457664   │"
quit_program

e2e_end
