#!/bin/bash
# The whole program as a new user meets it, on a fresh copy of the demo: read drive A, two
# disk comments (the first centred with ^), file comments until * ends the walk, one file
# excluded in View files, Name/Comment on stock 3, two copies, print, the demo's other two
# configurations, quit. The status panel (rows 12-23) is compared with a stored screen after
# every step and the printer file byte for byte with the stored stream. The clock reads
# 12 April 1993, the date on the labels.
#
# QM_UPDATE_GOLDEN=1 rewrites the stored screens and stream (read them before committing).
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin full_flow

# The program's clock, for the date the labels carry; under the sanitizers the preloaded
# clock library comes before their runtime.
ASAN="ASAN_OPTIONS=verify_asan_link_order=0"
BIN_PREFIX="$ASAN '$QM_SOURCE_DIR/demo/fixed-clock' -f '@1993-04-12 10:00:00'"

# Waits for the text; the flow cannot go on without it.
need() { wait_for "$1" || { fail "waited in vain for \"$1\":"$'\n'"$(screen)"; e2e_end; }; }

# Once the screen shows `text`, the status panel (rows 12-23) must be the stored screen
# NAME.txt, given a moment to finish drawing.
expect_panel() {
  local name=$1 text=$2 golden="$QM_SOURCE_DIR/tests/golden/e2e/$1.txt"
  need "$text"
  [ "${QM_UPDATE_GOLDEN:-}" = 1 ] && sleep 0.3
  for _ in $(seq 40); do
    [ "$(panel)" = "$(cat "$golden" 2>/dev/null)" ] && return 0
    [ "${QM_UPDATE_GOLDEN:-}" = 1 ] && break
    sleep 0.05
  done
  expect_golden "$name.txt" "$(panel)"
}

panel() { screen | sed -n 12,23p; }
keys() { tm send-keys -t "$CASE" "$@"; }
type_text() { tm send-keys -t "$CASE" -l -- "$1"; }

# The fresh demo: its home and its floppy.
rm -rf "$HOMEDIR"
cp -r "$QM_SOURCE_DIR/demo/home" "$HOMEDIR"
IMAGE=$FIXTURES/floppy.img
"$QM_SOURCE_DIR/demo/make-floppy.sh" "$IMAGE" || { echo "FAIL: no demo floppy"; exit 1; }
# The program writes nothing to the disks it reads: the floppy stays as it was made.
IMAGE_SUM=$(sha256sum <"$IMAGE")

# 0. The same read without a screen: quillmark-catalogue lists what Read Drive will find, and
#    ends with status 1 on a drive with no disk.
catalogue() {
  env QM4_A="$1" "$ASAN" "$QM_SOURCE_DIR/demo/fixed-clock" -f '@1993-04-12 10:00:00' "$QM_BIN_DIR/quillmark-catalogue" A:
}
CASE=catalogue
expect_golden catalogue.txt "$(catalogue "$IMAGE")"
catalogue "$FIXTURES/no-such.img" 2>/dev/null && fail "quillmark-catalogue read a missing image"

start flow 80 25 "QM4_A='$IMAGE'"

# 1. The menu opens on R)ead with Read Drive A highlighted; nothing read yet.
expect_panel 01_start "1. Read Drive A"

# 2. Read Drive A: sixteen entries (the label, the directories two levels down, OLD whose
#    file stays unread, the hidden and the read-only file, QUARTE~1.TXT).
keys Enter
expect_panel 02_read "Selected: 16"

# 3. Disk comments: the first centred with ^, the second as typed, three left empty.
keys c
need "2. Enter Disk Comments"
keys 2
need "Comment # 1:►"
type_text "^Quillmark demo disk"
keys Enter
need "Comment # 2:►"
type_text "Games, letters and the 1993 budget"
keys Enter Enter Enter Enter
expect_panel 03_disk_comments "Comment # 2: Games, letters"

# 4. File comments in name order; * on MASTER.LST ends the walk there.
keys Enter
for pair in "AUTOEXEC.BAT:Starts the demo machine" "BUDGET.WK1:Budget for 1993" \
  "CHESS.EXE:Chess for two players" "CONFIG.SYS:" "GAMES:Games and saved games" \
  "LETTER.DOC:Letter to the bank"; do
  need "${pair%%:*}  "
  [ -n "${pair#*:}" ] && type_text "${pair#*:}"
  keys Enter
done
expect_panel 04_file_comment_window "MASTER.LST"
type_text "*"
keys Enter
expect_panel 03_disk_comments "2. Enter Disk Comments"

# 5. View files: the hidden SECRET.DAT (thirteenth) marked and left off the labels.
keys r
need "3. View files"
keys 3
need "Selects Files to be Excluded"
for _ in $(seq 12); do keys Down; done
keys Space
expect_panel 05_view_files_marked ">SECRET.DAT"
keys Enter
expect_panel 06_excluded "Selected: 15"

# 6. Format Name/Comment, then stock 3 (2 3/4 x 2 3/4).
keys f
need "4. Name/Comment"
keys 4
expect_panel 07_name_comment "Label Format: Name/Comment"
keys s
need "6. 5.25"
keys 3
expect_panel 08_stock_3 "Label Size: 2 3/4 x 2 3/4"

# 7. Two copies: the field opens on 1.
keys l
need "4. Number of Copies"
keys 4
need "Number of Copies: ►"
keys BSpace 2 Enter
expect_panel 09_two_copies "# Copies: 2"

# 8. Print Label: both copies go to the printer file at once; the menu comes back on R)ead.
keys r
need "2. Print Label"
keys 2
size=-1
for _ in $(seq 100); do
  sleep 0.1
  now=$(stat -c %s "$WORK/LPT1.PRN" 2>/dev/null || echo 0)
  [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
  size=$now
done
expect_panel 09_two_copies "1. Read Drive A"

# 9. The demo's other configurations: SLEEVE.CFG from the chooser (the third in its list),
#    then DRIVEB.CFG with the Drive menu. The catalogue stays as it was read.
keys l
need "1. Load Configuration File"
keys 1
need "SLEEVE.CFG"
keys Down Down Space Enter
expect_panel 10_sleeve "SLEEVE.CFG ═"
keys d
need "2. Drive B"
keys 2
expect_panel 11_drive_b "DRIVEB.CFG ═"

# 10. Quit Program: the printer is reset, the farewell stays, the status is 0.
quit_program
expect_screen "Thanks for using Quillmark!"
[ "$(sha256sum <"$IMAGE")" = "$IMAGE_SUM" ] || fail "the floppy image changed"

GOLDEN=$QM_SOURCE_DIR/tests/golden/e2e/full_flow.prn
[ "${QM_UPDATE_GOLDEN:-}" = 1 ] && cp "$WORK/LPT1.PRN" "$GOLDEN"
cmp "$WORK/LPT1.PRN" "$GOLDEN" ||
  fail "the printed stream differs from full_flow.prn:"$'\n'"$(diff <(cat -v "$GOLDEN") <(cat -v "$WORK/LPT1.PRN"))"

e2e_end
