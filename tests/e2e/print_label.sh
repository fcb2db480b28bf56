#!/bin/bash
# The real binary in a real terminal prints labels: a real FAT image read, printed and the
# program quit, the printer file compared byte for byte with the stored stream; and a printer
# command that dies in the middle of the job, which ends the program with the fatal report;
# and the virtual printer, which draws the labels when the job ends, in a run of the render
# tool.
#
# QM_UPDATE_GOLDEN=1 rewrites tests/golden/e2e/print_label.prn (read it with cat -v first).
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin print_label

# 1. Drive A: a label, a directory with two files, and enough root files for two labels of
#    the first stock (16 files a label in Name/Size/Date). The clock reads 3 February 1994.
IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" "WORK DISK"
add_directory "$IMAGE" LETTERS
add_file "$IMAGE" LETTERS/BANK.DOC 2200 '1993-10-11 09:00:00'
add_file "$IMAGE" LETTERS/README.TXT 77 '1993-10-12 09:00:00'
for i in $(seq 1 16); do
  add_file "$IMAGE" "FILE$i.DAT" $((i * i * 97)) "1993-0$((i % 9 + 1))-1$((i % 10)) 12:34:56"
done
add_file "$IMAGE" README.TXT 1187 '1994-02-01 08:00:00'
add_file "$IMAGE" EMPTY 0 '1994-02-02 08:00:00'

BIN_PREFIX=$FIXED_CLOCK
start print 80 25 "QM4_A='$IMAGE'"
expect_screen QUILMARK.CFG
keys_then "WORK DISK" R 1
expect_row 13 "  │    Drive: A                            # Files: 22       Free: 1303040   │"
expect_row 16 "  │ Ptr Port: 1        # Labels: 2          Label Format: Name/Size/Date     │"
tm send-keys -t print R 2
expect_highlight 5 "1. Read Drive A"  # the job has ended
quit_program
GOLDEN=$QM_SOURCE_DIR/tests/golden/e2e/print_label.prn
if [ "${QM_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$WORK/LPT1.PRN" "$GOLDEN"
fi
cmp "$WORK/LPT1.PRN" "$GOLDEN" ||
  fail "the printed stream differs from print_label.prn:"$'\n'"$(diff <(cat -v "$GOLDEN") <(cat -v "$WORK/LPT1.PRN"))"

# 2. The virtual printer draws the labels as the job ends, not when the program does; the
#    codes sent on quitting add no sheet.
PDF=$FIXTURES/labels.pdf
# The real clock: the printer's idle watch waits on it, which the fixed clock of a
# sanitizer build turns into a failed wait, and no date of this case is looked at.
BIN_PREFIX=
start virtual 80 25 "QM4_A='$IMAGE' QM4_LPT1='pdf:$PDF'"
expect_screen QUILMARK.CFG
keys_then "WORK DISK" R 1
tm send-keys -t virtual R 2
drawn() { pdftotext "$PDF" - 2>/dev/null | grep -q README.TXT; }
eventually drawn || fail "virtual: no labels in the PDF after Print Label"
# quillmark-render drew them: the program itself has loaded no cairo.
grep -q 'libc\.so' "/proc/$PID/maps" || fail "virtual: the program's libraries cannot be read"
! grep libcairo "/proc/$PID/maps" || fail "virtual: the program has loaded cairo"
quit_program
pdfinfo "$PDF" | grep -q '^Pages: *1$' || fail "virtual: the job takes one sheet, not $(pdfinfo "$PDF" | grep Pages)"

# 2b. On letter pages a label is never split across a page break, though the port's setting
#     names no stock: the program tells the port the stock of its job. Six copies of two
#     1-inch labels: ten fit the 10 1/2 inches a sheet prints, so the sixth copy starts the
#     second sheet, its header with it.
start pages 80 25 "QM4_A='$IMAGE' QM4_LPT1='pdf:$PDF'"
rm -f "$PDF"
keys_then "Number of Copies:" L 4
tm send-keys -t pages BSpace 6 Enter
expect_row 15 "  │ # Copies: 6                      ▌        Label Size: 3 1/2 x 15/16      │"
keys_then "WORK DISK" R 1
tm send-keys -t pages R 2
drawn() { pdftotext -f 2 -l 2 "$PDF" - 2>/dev/null | grep -q README.TXT; }
eventually drawn || fail "pages: no second sheet in the PDF after Print Label"
quit_program
pdfinfo "$PDF" | grep -q '^Pages: *2$' || fail "pages: the job takes two sheets, not $(pdfinfo "$PDF" | grep Pages)"
for page in 1 2; do
  headers=$(pdftotext -f $page -l $page "$PDF" - | grep -c Avail)
  totals=$(pdftotext -f $page -l $page "$PDF" - | grep -c Total)
  expected=$((page == 1 ? 5 : 1))
  [ "$headers" = $expected ] && [ "$totals" = $expected ] ||
    fail "pages: sheet $page holds $headers headers and $totals second lines, not $expected whole copies"
done

# 3. A printer command that takes 10 bytes and ends: once the pipe is full (99 copies of
#    ten labels are far more than it holds) the next write fails, a device fault.
IMAGE=$FIXTURES/many.img
make_image "$IMAGE" MANY
mkdir -p "$FIXTURES/many"
for i in $(seq 1 150); do
  : >"$FIXTURES/many/F$i.TXT"
  touch -d '1994-01-01 00:00:00' "$FIXTURES/many/F$i.TXT"
done
mcopy -m -i "$IMAGE" "$FIXTURES"/many/* ::/
start pipe 80 25 "QM4_A='$IMAGE' QM4_LPT1='|head -c 10 >/dev/null'"
expect_screen QUILMARK.CFG
keys_then "Number of Copies:" L 4
tm send-keys -t pipe BSpace 99 Enter
expect_row 15 "  │ # Copies: 99                     ▌        Label Size: 3 1/2 x 15/16      │"
keys_then "MANY" R 1
tm send-keys -t pipe R 2
expect_restored "a printer command that dies"
[ "$(exit_status)" = 1 ] || fail "a printer command that dies: exit status $(exit_status), not 1"
expect_row 1 "Error  25 found in line # 0"
expect_row 2 "Please make a note of this error and inform author of problem."

e2e_end
