#!/bin/bash
# quillmark-label labels a box of disks in one run: the stream for each disk is byte for byte
# the one the program in a real terminal prints for the same disk, settings and comments; a
# box of 50 (raw images, ImageDisk, Teledisk and CopyQM files, zipped and gzipped images, a directory
# and a damaged file) labels into a printer file and onto
# label sheets, the damaged disk said on standard error and the others still labelled; and a
# wrong command line gives the usage and status 2.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin label_batch
LABEL=$QM_BIN_DIR/quillmark-label
CONFIG=$HOMEDIR/QUILMARK.CFG
# The codes the printer gets after the last disk: condensed off, subscript off, reset.
CLOSING=$'\x12\x1bT\x1b@'

# Raw image N of the box: its own label, N % 7 + 1 files, every fifth with a directory.
make_box_image() {
  local n=$1 image=$FIXTURES/box/disk$1.img i
  make_image "$image" "DISK $n"
  for i in $(seq 0 $((n % 7))); do
    add_file "$image" "F${n}_$i.TXT" $((n * 37 + i)) "1993-0$((i + 1))-1$((n % 10)) 08:00:00"
  done
  if [ $((n % 5)) = 0 ]; then
    add_directory "$image" "SUB$n"
    add_file "$image" "SUB$n/INSIDE.DAT" $((n * 11)) '1992-12-24 18:00:00'
  fi
  echo "$image"
}

mkdir -p "$FIXTURES/box/folder"
BOX=()
for n in $(seq 10 33); do BOX+=("$(make_box_image "$n")"); done
# A directory disk, and a file that holds no FAT disk. (Further image formats slot in as
# more entries of the box.)
for name in alpha.txt "Long name.doc" zeta.bin; do
  printf 'some text\n' >"$FIXTURES/box/folder/$name"
  touch -d '1994-01-05 12:00:00' "$FIXTURES/box/folder/$name"
done
BOX+=("$FIXTURES/box/folder")
head -c 20000 /dev/urandom >"$FIXTURES/box/damaged.img"
BOX+=("$FIXTURES/box/damaged.img")
for n in $(seq 34 57); do BOX+=("$(make_box_image "$n")"); done
[ "${#BOX[@]}" = 50 ] || fail "the box holds ${#BOX[@]} disks, not 50"

# Some disks of the box as archivists keep them: ImageDisk, Teledisk and CopyQM files written by
# libdsk's converter, a zipped image and a gzipped one; each labels as the raw image it was
# made from. (Further formats slot in as more rows here.)
mkdir -p "$FIXTURES/raw"
while read -r n kind; do
  raw=$FIXTURES/raw/disk$n.img
  mv "$FIXTURES/box/disk$n.img" "$raw"
  case $kind in
    imd | tele | copyqm) dsktrans -itype raw -otype "$kind" "$raw" "$FIXTURES/box/disk$n.$kind" >/dev/null 2>&1 ;;
    zip) (cd "$FIXTURES/raw" && zip -q "$FIXTURES/box/disk$n.zip" "disk$n.img") ;;
    gz) gzip -c "$raw" >"$FIXTURES/box/disk$n.img.gz" ;;
  esac
  kept=("$FIXTURES/box/disk$n".*)
  BOX=("${BOX[@]/#$FIXTURES\/box\/disk$n.img/${kept[0]}}")
  "$LABEL" --config "$CONFIG" "$raw" >"$FIXTURES/raw.prn" 2>&1
  "$LABEL" --config "$CONFIG" "${kept[0]}" >"$FIXTURES/kept.prn" 2>&1 &&
    cmp -s "$FIXTURES/raw.prn" "$FIXTURES/kept.prn" ||
    fail "$(basename "${kept[0]}") does not label as the raw image it was made from: $(cat -v "$FIXTURES/kept.prn" | head -3)"
done <<'FORMATS'
12 imd
13 copyqm
14 zip
16 gz
17 tele
FORMATS
printf '%s\n' "${BOX[@]}" | grep -q 'disk12\.imd$' || fail "the box has no ImageDisk file: ${BOX[*]}"

# The program's printer file for a disk in drive A read, printed and the program quit.
printed_by_program() {
  local name=$1 disk=$2
  start "$name" 80 25 "QM4_A='$disk'"
  expect_screen QUILMARK.CFG
  tm send-keys -t "$name" R 1
  expect_highlight 6 "2. Print Label"
  tm send-keys -t "$name" R 2
  expect_highlight 5 "1. Read Drive A"
  quit_program
}

# 1. Disks through the program in tmux and through the tool: the same printer file.
#    A raw image with a directory, two labels long; the directory disk.
for disk in "$FIXTURES/box/disk30.img" "$FIXTURES/box/folder"; do
  printed_by_program "$(basename "$disk" .img)" "$disk"
  "$LABEL" --config "$CONFIG" "$disk" >"$FIXTURES/tool.prn" || fail "$disk: status $?"
  cmp -s "$WORK/LPT1.PRN" "$FIXTURES/tool.prn" ||
    fail "$disk: the tool's stream differs from the program's:"$'\n'"$(diff <(cat -v "$WORK/LPT1.PRN") <(cat -v "$FIXTURES/tool.prn"))"
done

# 1b. With the volume prompt, the narrow stock 3 in the Name/Comment format, disk comment
#     lines (one centred, one longer than the stock prints), a file comment and a file
#     excluded with View files: typed in the program, given to the tool.
ASKING=$FIXTURES/ASKING.CFG
write_config "$ASKING"
sed -i '2s/N/Y/; 4s/1/4/; 5s/1/3/' "$ASKING"
LONG="a disk comment line longer than the forty-two characters stock three prints"
DISK=$FIXTURES/box/disk15.img  # rows DISK 15 (the label), F15_0.TXT, F15_1.TXT, INSIDE.DAT
cp "$ASKING" "$CONFIG"
start asking 80 25 "QM4_A='$DISK'"
expect_screen QUILMARK.CFG
keys_then "Enter Volume name below" R 1
tm send-keys -t asking Escape
sleep 0.1
tm send-keys -t asking -l "my box"
tm send-keys -t asking Enter
expect_highlight 6 "2. Print Label"
keys_then "Comment # 1:►" C 2
tm send-keys -t asking -l "^Centred"
tm send-keys -t asking Enter
tm send-keys -t asking -l "$LONG"
tm send-keys -t asking Enter Enter Enter Enter
expect_highlight 5 "1. Enter File Comments"
keys_then "DISK 15  " C 1
keys_then "F15_0.TXT" Enter
keys_then "F15_1.TXT" Enter
tm send-keys -t asking -l "second file"
keys_then "INSIDE.DAT" Enter
tm send-keys -t asking -l "*"
tm send-keys -t asking Enter
keys_then "[FileName  -   Size   -   Date   -   Time]" R 3
tm send-keys -t asking Down Space Enter
expect_highlight 5 "1. Read Drive A"
tm send-keys -t asking R 2
expect_highlight 5 "1. Read Drive A"
quit_program
write_config "$CONFIG"
printf '%s\n' "disk15.img,F15_1.TXT,second file" >"$FIXTURES/comments.csv"
"$LABEL" --config "$ASKING" --volume "my box" --comment "^Centred" --comment "$LONG" \
  --comments "$FIXTURES/comments.csv" --exclude 'F15_0.*' "$DISK" >"$FIXTURES/tool.prn" ||
  fail "asking: status $?"
cmp -s "$WORK/LPT1.PRN" "$FIXTURES/tool.prn" ||
  fail "asking: the tool's stream differs from the program's:"$'\n'"$(diff <(cat -v "$WORK/LPT1.PRN") <(cat -v "$FIXTURES/tool.prn"))"
grep -q "second file" "$FIXTURES/tool.prn" || fail "asking: no file comment printed"

# 2. The whole box in one run into a printer file: the damaged disk said with its path and
#    why, the others labelled, status 1; each disk's stream the tool's own for that disk.
"$LABEL" --config "$CONFIG" --port "$FIXTURES/box.prn" "${BOX[@]}" 2>"$FIXTURES/err"
status=$?
[ "$status" = 1 ] || fail "box: status $status, not 1"
[ "$(wc -l <"$FIXTURES/err")" = 1 ] && grep -q "damaged.img: cannot be labelled: not a FAT disk" "$FIXTURES/err" ||
  fail "box: standard error says:"$'\n'"$(cat "$FIXTURES/err")"
: >"$FIXTURES/each.prn"
for disk in "${BOX[@]}"; do
  [ "$disk" = "$FIXTURES/box/damaged.img" ] && continue
  "$LABEL" --config "$CONFIG" "$disk" >"$FIXTURES/one.prn" || fail "box: $disk alone: status $?"
  [ "$(tail -c 5 "$FIXTURES/one.prn")" = "$CLOSING" ] || fail "box: $disk alone does not end in the closing codes"
  head -c -5 "$FIXTURES/one.prn" >>"$FIXTURES/each.prn"
done
printf '%s' "$CLOSING" >>"$FIXTURES/each.prn"
cmp -s "$FIXTURES/box.prn" "$FIXTURES/each.prn" || fail "box: the run's stream is not the disks' own streams one after the other"
[ "$(grep -c "DISK " "$FIXTURES/box.prn")" -ge 48 ] || fail "box: not every raw disk's volume is printed"

# 2c. The box is read on a thread a processor; on one thread, or on seven, the stream, the
#     messages and the status are the same, and so is quillmark-catalogue's listing of it.
for jobs in 1 7; do
  "$LABEL" --config "$CONFIG" --jobs "$jobs" --port "$FIXTURES/box$jobs.prn" "${BOX[@]}" 2>"$FIXTURES/err$jobs"
  [ $? = 1 ] || fail "box on $jobs jobs: status not 1"
  cmp -s "$FIXTURES/box.prn" "$FIXTURES/box$jobs.prn" || fail "box on $jobs jobs: another stream"
  cmp -s "$FIXTURES/err" "$FIXTURES/err$jobs" || fail "box on $jobs jobs: other messages"
  "$QM_BIN_DIR/quillmark-catalogue" --full -j "$jobs" "${BOX[@]}" >"$FIXTURES/list$jobs" 2>&1
  [ $? = 1 ] || fail "catalogue of the box on $jobs jobs: status not 1"
done
cmp -s "$FIXTURES/list1" "$FIXTURES/list7" || fail "catalogue of the box: seven jobs list another text"
# The box added to a library on one thread and on seven: the same messages and status, and the
# same records, read for read (but for when each was read, and each disk's own UUID).
for jobs in 1 7; do
  QM4_LIBRARY="$FIXTURES/added$jobs.sqlite" "$QM_BIN_DIR/quillmark-library" add --jobs "$jobs" \
    "${BOX[@]}" 2>"$FIXTURES/add-err$jobs"
  [ $? = 1 ] || fail "add of the box on $jobs jobs: status not 1: $(cat "$FIXTURES/add-err$jobs")"
  for command in "export --json" list events "show --full $FIXTURES/box/disk12.imd"; do
    # shellcheck disable=SC2086
    QM4_LIBRARY="$FIXTURES/added$jobs.sqlite" "$QM_BIN_DIR/quillmark-library" $command |
      sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9:.]+Z?/TIME/g; s/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/UUID/g'
  done >"$FIXTURES/added$jobs"
done
cmp -s "$FIXTURES/add-err1" "$FIXTURES/add-err7" || fail "add of the box: seven jobs say other messages"
cmp -s "$FIXTURES/added1" "$FIXTURES/added7" ||
  fail "add of the box: seven jobs record otherwise:"$'\n'"$(diff "$FIXTURES/added1" "$FIXTURES/added7" | head)"
grep -q "disk12.imd" "$FIXTURES/added1" || fail "add of the box: the ImageDisk file is not recorded"

# 2a. A block device labels as the image it holds, where the machine lets the test attach
#     an image read-only to a loop device (root, with loop devices); skipped elsewhere.
if [ "$(id -u)" = 0 ] && LOOP=$(losetup -r -f --show "$FIXTURES/box/disk20.img" 2>/dev/null) &&
  [ -b "$LOOP" ]; then
  trap 'losetup -d "$LOOP"; e2e_cleanup' EXIT
  "$LABEL" --config "$CONFIG" "$LOOP" >"$FIXTURES/device.prn" || fail "$LOOP: status $?"
  "$LABEL" --config "$CONFIG" "$FIXTURES/box/disk20.img" | cmp -s - "$FIXTURES/device.prn" ||
    fail "the block device $LOOP does not label as its image"
  losetup -d "$LOOP"
  trap e2e_cleanup EXIT
else
  echo "label_batch: no loop device could be attached; the block device case is skipped"
fi

# 2b. The same box onto label sheets: every disk's labels drawn, no label split.
"$LABEL" --config "$CONFIG" -o "$FIXTURES/box.pdf" --sheet avery-5161 "${BOX[@]}" 2>/dev/null
[ $? = 1 ] || fail "sheets: status not 1"
text=$(pdftotext "$FIXTURES/box.pdf" - 2>/dev/null)
for volume in "DISK 10" "DISK 33" "DISK 57" "ALPHA.TXT"; do
  grep -q "$volume" <<<"$text" || fail "sheets: no $volume on the sheets"
done
pages=$(pdfinfo "$FIXTURES/box.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -gt 1 ] || fail "sheets: the box takes $pages sheets"

# 2b'. The same box by a template's gLabels name, ours ("Avery 5196") or one of gLabels' own
#      database ("Avery 8666"), and corrected by a calibrated printer.
"$LABEL" --config "$CONFIG" --stock 3 -o "$FIXTURES/avery.pdf" --sheet "Avery 5196" "${BOX[@]}" 2>/dev/null
[ $? = 1 ] || fail "Avery 5196: status not 1"
pdftotext "$FIXTURES/avery.pdf" - 2>/dev/null | grep -q "DISK 57" || fail "Avery 5196: no DISK 57"
if [ -f /usr/share/libglabels-3.0/templates/avery-iso-templates.xml ]; then
  "$LABEL" --config "$CONFIG" --stock 4 -o "$FIXTURES/glabels.pdf" --sheet "Avery 8666" "${BOX[@]}" 2>/dev/null
  [ $? = 1 ] || fail "Avery 8666: status not 1"
  pdfinfo "$FIXTURES/glabels.pdf" | grep -q "^Page size: .* (A4)$" || fail "Avery 8666: not on A4 sheets"
else
  echo "label_batch: gLabels' templates are not installed (glabels-data); Avery 8666 is skipped"
fi
XDG_CONFIG_HOME=$FIXTURES/xdg "$(dirname "$LABEL")/quillmark-render" --calibrate laser --offset 0,1in \
  -o "$FIXTURES/calibration.pdf" || fail "--calibrate: status $?"
XDG_CONFIG_HOME=$FIXTURES/xdg "$LABEL" --config "$CONFIG" --stock 3 -o "$FIXTURES/laser.pdf" \
  --sheet avery-5196 --printer laser "${BOX[0]}" || fail "--printer: status $?"
first=$(pdftotext -bbox "$FIXTURES/avery.pdf" - | grep -m1 "<word" | sed 's/.*yMin="\([0-9.]*\)".*/\1/')
moved=$(pdftotext -bbox "$FIXTURES/laser.pdf" - | grep -m1 "<word" | sed 's/.*yMin="\([0-9.]*\)".*/\1/')
awk -v a="$first" -v b="$moved" 'BEGIN { exit !(b - a > 71.5 && b - a < 72.5) }' ||
  fail "--printer laser moved the labels from $first to $moved points, not an inch down"
"$LABEL" --printer laser "${BOX[0]}" 2>/dev/null
[ $? = 2 ] || fail "--printer without --sheet is not refused"

# 2c. Without --config, the configuration the program starts on: QUILMARK.CFG in $QM4; without
#     QM4, in the user's configuration folder, given the bundled ones on first use.
QM4=$HOMEDIR "$LABEL" "${BOX[0]}" >"$FIXTURES/qm4.prn" &&
  "$LABEL" --config "$CONFIG" "${BOX[0]}" | cmp -s - "$FIXTURES/qm4.prn" ||
  fail "the configuration in \$QM4 is not the one printed with"
mkdir -p "$FIXTURES/elsewhere"
(cd "$FIXTURES/elsewhere" && unset QM4 && XDG_CONFIG_HOME=$FIXTURES/xdg "$LABEL" "${BOX[0]}") >"$FIXTURES/xdg.prn" ||
  fail "no configuration found in the user's folder"
"$LABEL" --config "$(dirname "$QM_BIN_DIR")/share/quillmark/QUILMARK.CFG" "${BOX[0]}" |
  cmp -s - "$FIXTURES/xdg.prn" || fail "the user's folder's configuration is not the bundled one"
[ -f "$FIXTURES/xdg/quillmark/QUILMARK.CFG" ] || fail "the user's configuration folder was not made"

# 2d. --record: each read, its comments, its exclusions and its print go into the disk
#     library, as the program records them.
printf '%s\n' "disk11.img,F11_1.TXT,noted" >"$FIXTURES/record.csv"
QM4_LIBRARY=$FIXTURES/record.sqlite "$LABEL" --config "$CONFIG" --record --comment "boxed" --comments "$FIXTURES/record.csv" \
  --exclude 'F11_0.*' --port /dev/null "$FIXTURES/box/disk10.img" "$FIXTURES/box/disk11.img" ||
  fail "--record: status $?"
recorded=$(python3 - "$FIXTURES/record.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute("SELECT group_concat(volume, '|') FROM (SELECT volume FROM disk_read ORDER BY id)").fetchone()[0])
print(db.execute("SELECT count(*) FROM disk_comment WHERE line = 1 AND text = 'boxed'").fetchone()[0])
print(db.execute("SELECT name FROM entry WHERE comment = 'noted'").fetchone()[0].strip())
print(db.execute("SELECT count(*), min(stock), min(port_target) FROM print_job").fetchone())
print(db.execute("SELECT e.name FROM print_excluded x JOIN print_job p ON p.id = x.print_id"
                 " JOIN entry e ON e.read_id = p.read_id AND e.row_number = x.row_number").fetchone()[0].strip())
PY
)
[ "$recorded" = "DISK 10|DISK 11
2
F11_1.TXT
(2, 1, '/dev/null')
F11_0.TXT" ] || fail "--record: the library holds:"$'\n'"$recorded"

# 3. Wrong command lines: what is wrong and a pointer to --help on standard error, status 2,
#    nothing printed.
while IFS='|' read -r name arguments says; do
  eval "\"\$LABEL\" $arguments" >"$FIXTURES/out" 2>"$FIXTURES/err"
  status=$?
  [ "$status" = 2 ] && [ "$(cat "$FIXTURES/err")" = "quillmark-label: $says
Try 'quillmark-label --help' for more information." ] && [ ! -s "$FIXTURES/out" ] ||
    fail "$name: status $status, standard error: $(cat "$FIXTURES/err")"
done <<'CASES'
no disk|--stock 2|no DISK given
unknown option|--zap disk.img|unknown option --zap
stock out of range|--stock 7 disk.img|--stock takes 1 to 6, not 7
stock out of range after =|--stock=7 disk.img|--stock takes 1 to 6, not 7
copies not a number|--copies x disk.img|--copies takes 1 to 99, not x
six comments|--comment 1 --comment 2 --comment 3 --comment 4 --comment 5 --comment 6 disk.img|five --comment lines at most
sheet without -o|--sheet avery-5161 disk.img|--sheet needs -o FILE.pdf or FILE.png
port and -o|--port x.prn -o x.pdf disk.img|--port or -o, not both
-o not a drawing|-o labels.prn disk.img|-o takes a .pdf or .png file, not labels.prn
value missing|disk.img --config|--config needs a value
flag with a value|--record=yes disk.img|--record takes no value
CASES

# 4. A comments file that is not three fields a row: said with its line, status 1.
printf '%s\n' "a,1,ok" "b,2" >"$FIXTURES/bad.csv"
"$LABEL" --config "$CONFIG" --comments "$FIXTURES/bad.csv" "${BOX[0]}" >/dev/null 2>"$FIXTURES/err"
[ $? = 1 ] && grep -q "bad.csv: line 2: 2 fields, not 3" "$FIXTURES/err" ||
  fail "bad comments file: $(cat "$FIXTURES/err")"

# 5. On a terminal (a real pty, through script), standard error shows the disk being read:
#    n of m and its name, each line put over the one before.
script -qec "'$LABEL' --config '$CONFIG' --port /dev/null '${BOX[0]}' '$FIXTURES/box/damaged.img'" \
  /dev/null >"$FIXTURES/tty" </dev/null
progress=$(cat -v "$FIXTURES/tty")
[[ $progress == *"^M^[[Kquillmark-label: disk 1 of 2: ${BOX[0]}^M^[[K"* ]] &&
  [[ $progress == *"disk 2 of 2: $FIXTURES/box/damaged.img^M^[[Kquillmark-label: "*"damaged.img: cannot be labelled"* ]] ||
  fail "progress on a terminal: $progress"
# Not on a terminal: no progress, only what went wrong.
"$LABEL" --config "$CONFIG" --port /dev/null "${BOX[0]}" 2>"$FIXTURES/err"
[ ! -s "$FIXTURES/err" ] || fail "progress without a terminal: $(cat "$FIXTURES/err")"

e2e_end
