#!/bin/bash
# Label sheets through the real binary in a real terminal: a virtual printer port whose
# setting cannot be printed with is refused at start-up, naming the setting and what is wrong,
# before the screen is taken and with nothing drawn; and a sound one puts the labels of a job
# into the cells of the sheet it names.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin label_sheets

# Runs the program in a fresh pane with QM4_LPT1 set to the setting; its standard error goes
# to $WORK/err.
start_refused() {
  local name=$1 setting=$2
  rm -f "$WORK"/*
  [ -n "$SOCKET" ] && tm kill-server 2>/dev/null
  SOCKET="qm-$E2E_NAME-$$-$name"
  CASE=$name
  tm -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "TERM=xterm-256color QM4='$HOMEDIR' QM4_LPT1='$setting' '$BIN' 2>'$WORK/err'; echo \$? > '$WORK/status'; exec sleep 300"
}
ended() { [ -s "$WORK/status" ]; }

# A user's own templates: one without rows, one whose last cell is off the page.
DATA=$FIXTURES/data
mkdir -p "$DATA/quillmark/sheets"
printf '%s\n' "name = no-rows" "paper = letter" "stock = 1" "label-width = 4in" \
  "label-height = 1in" "columns = 2" "first-cell = 0in 0.5in" "pitch = 4.1in 1in" \
  "corner-radius = 0in" >"$DATA/quillmark/sheets/no-rows.sheet"
sed 's/^name = .*/name = off-page/; s/^first-cell = .*/first-cell = 1in 0.5in\nrows = 10/' \
  "$DATA/quillmark/sheets/no-rows.sheet" >"$DATA/quillmark/sheets/off-page.sheet"
export XDG_DATA_HOME=$DATA

PDF=$FIXTURES/refused.pdf
while IFS='|' read -r name setting reason; do
  start_refused "$name" "$setting"
  eventually ended || { fail "$name: the program did not end:"$'\n'"$(screen)"; continue; }
  [ "$(exit_status)" = 2 ] || fail "$name: exit status $(exit_status), not 2"
  expected="Quillmark: QM4_LPT1=$setting: $reason"
  [ "$(cat "$WORK/err")" = "$expected" ] ||
    fail "$name: stderr is \"$(cat "$WORK/err")\", not \"$expected\""
  shows QUILMARK.CFG && fail "$name: the program took the screen"
  [ -e "$PDF" ] && fail "$name: something was drawn"
done <<EOF_CASES
malformed|pdf,zz,99,margin=-5:$PDF|unknown setting 'zz'
unknown-sheet|pdf,sheet=avery-0000:$PDF|no sheet template called 'avery-0000' in $DATA/quillmark/sheets, $(dirname "$QM_BIN_DIR")/share/quillmark/sheets nor in the gLabels templates of /usr/share/libglabels-3.0/templates
negative-start|pdf,sheet=avery-5161,start=-2:$PDF|start wants the number of cells already used (0 or more), not '-2'
missing-field|png,sheet=no-rows:$PDF|$DATA/quillmark/sheets/no-rows.sheet: no rows
off-page|pdf,sheet=off-page:$PDF|$DATA/quillmark/sheets/off-page.sheet: cell 20 is off the page
EOF_CASES

# A job of two stock 1 labels onto Avery 5161 from its fourth cell: the first label in the
# second column of the second row, the second in the first column of the third.
IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" "SHEET DISK"
for i in $(seq 1 20); do add_file "$IMAGE" "FILE$i.DAT" $((i * 10)) '1993-05-06 12:00:00'; done
PDF=$FIXTURES/labels.pdf
start sheet 80 25 "QM4_A='$IMAGE' QM4_LPT1='pdf,sheet=avery-5161,start=3:$PDF'"
expect_screen QUILMARK.CFG
keys_then "SHEET DISK" R 1
expect_row 16 "  │ Ptr Port: 1        # Labels: 2          Label Format: Name/Size/Date     │"
tm send-keys -t sheet R 2
drawn() { pdftotext "$PDF" - 2>/dev/null | grep -q FILE20.DAT; }
eventually drawn || fail "sheet: no labels in the PDF after Print Label"
quit_program
pdfinfo "$PDF" | grep -q '^Page size: *612 x 792 pts' || fail "sheet: not a Letter page"
# Each label's first word, "Avail:" of the first header and "Label:" of the second, at the
# top left of its cell (inches, from the page's top left corner).
cell_of() {
  pdftotext -bbox "$PDF" - | grep -m1 ">$1<" |
    sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)".*/\1 \2/' |
    awk '{ printf "%d %d\n", int($1 / 72 / 4.1875), int(($2 / 72 - 0.5) / 1) }'
}
[ "$(cell_of FILE1.DAT)" = "1 1" ] || fail "sheet: the first label is in cell $(cell_of FILE1.DAT), not column 1, row 1"
[ "$(cell_of "Label:")" = "0 2" ] || fail "sheet: the second label is in cell $(cell_of Label:), not column 0, row 2"
e2e_end
