#!/bin/bash
# Makes the seed corpus of every fuzz target but library_open_fuzz (make-library-seeds.sh):
# real inputs, each a few kilobytes at most, from the real tools where there are some. The
# files are committed; run this again after a change to what a target reads, and commit what
# it writes.
#   fuzz/seeds/make-seeds.sh BUILD
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seeds=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$seeds/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

# Each target's folder, emptied, then filled by the steps below.
folder() {
  rm -rf "${seeds:?}/$1"
  mkdir -p "$seeds/$1"
  echo "$seeds/$1"
}

# A 360 KB floppy as a DOS machine leaves one: a label, files and a sub-directory.
mkfs.fat -C -i 5EED0001 -n 'SEED DISK' "$work/disk.img" 360 >/dev/null
printf 'read me\r\n' >"$work/README.TXT"
printf '@echo off\r\ngame\r\n' >"$work/PLAY.BAT"
mcopy -m -i "$work/disk.img" "$work/README.TXT" ::README.TXT
mmd -i "$work/disk.img" ::GAMES
mcopy -m -i "$work/disk.img" "$work/PLAY.BAT" ::GAMES/PLAY.BAT

# The image as archivists' files hold it: gzip, zip, and libdsk's converter's containers.
out=$(folder image_sectors_fuzz)
gzip -9 -n -c "$work/disk.img" >"$out/disk.img.gz"
(cd "$work" && zip -q -X disk.zip disk.img) && mv "$work/disk.zip" "$out/disk.zip"
for type in imd copyqm tele; do
  dsktrans -itype raw -format ibm360 "$work/disk.img" -otype "$type" "$out/disk.$type" >/dev/null
done

# The label streams quillmark-label prints for that disk, on every stock and with the file
# comments, through each bundled configuration.
out=$(folder escp_interpreter_fuzz)
printf 'disk.img,file:README.TXT,the file to read first\n' >"$work/comments.csv"
for config in "$source"/demo/home/*.CFG; do
  name=$(basename "$config" .CFG)
  for stock in 1 3 5; do
    (cd "$work" && "$build/src/quillmark-label" --config="$config" --stock=$stock \
      --volume='SEED DISK' --comment='^a seed disk' --port="$out/$name-stock$stock.prn" disk.img)
  done
  (cd "$work" && "$build/src/quillmark-label" --config="$config" --format=4 --volume='SEED DISK' \
    --comments=comments.csv --port="$out/$name-comments.prn" disk.img)
done

# The fuzzer lays its input over a sound FAT12 image of its own by XOR: a seed is a damage,
# the bytes to flip where it lands (offsets of that image: sectors of 128 bytes, the FAT at
# 128, the root directory at 256, cluster N at (N + 4) * 128).
out=$(folder fat_volume_fuzz)
damage() {  # damage NAME OFFSET BYTES: BYTES (printf escapes) flipped at OFFSET
  { head -c "$2" /dev/zero; printf "$3"; } >"$out/$1"
}
damage fat-loop 132 '\xD0\xFF'                # cluster 3 leads back to 2
damage sector-size 11 '\x80\x02'              # 512-byte sectors: the image is too short
damage no-fat 16 '\x01'                       # no FAT at all
damage file-size 382 '\xFF\xFF'               # A.TXT longer than the disk
damage directory-loop 1146 '\x02'             # DEEP leads back to SUB, its parent
damage free-entry 384 '\x53'                  # SUB's entry starts with 0x00: the root ends

# Command lines of the tools, words parted by NUL bytes.
out=$(folder command_line_fuzz)
line() { printf '%s\0' "${@:2}" | head -c -1 >"$out/$1"; }
line label --stock=3 --comment '^WORK DISK' --record A:
line output -o labels.pdf -f --comments=comments.csv -- -image.img
line help --help
line missing-value --stock
line bundled -fo out.png disk.img

# Terminal input as the fuzzer takes it: a control byte (the count of bytes that follow in
# its low four bits, 4 ms steps before them in its high four; 0xFF lets the Esc delay pass),
# then those bytes.
out=$(folder input_decoder_fuzz)
printf '\x03\x1b[A\x03\x1bOB\x06\x1b[1;5D\x04\x1b[5~' >"$out/keys"
printf '\x0b\x1b[<0;10;5M\x0b\x1b[<0;10;5m\x03\x1b[M\x03 !!' >"$out/mouse"
printf '\x06\x1b[200~\x06hello\t\x06\x1b[201~' >"$out/paste"
printf '\x01\x1b\xff\xf1\x1b\x01x\x01\r\x01\x7f' >"$out/escape-alone"
printf '\x03\xe2\x96\x88\x02\xc3\xa9' >"$out/utf8"

# gLabels' own small template files and its paper sizes, from Debian's glabels-data.
out=$(folder glabels_templates_fuzz)
for file in avery-other canon-other cablelabel brother-other; do
  cp "/usr/share/libglabels-3.0/templates/$file-templates.xml" "$out/"
done
cp /usr/share/libglabels-3.0/templates/paper-sizes.xml "$out/"

# The configurations Quillmark ships.
out=$(folder read_configuration_fuzz)
cp "$source"/demo/home/*.CFG "$out/"

# Calibration files as the calibration page's reading writes them, whole and in part.
out=$(folder printer_calibration_fuzz)
printf 'offset = 0.04,-0.02\nscale = 1.003\nrotation = 0.2\n' >"$out/measured"
printf 'scale = 0.998\n' >"$out/scale-only"
printf 'offset = -1.5,2\nrotation = -1\n' >"$out/at-the-limits"

# Comments files as a spreadsheet writes them: quoted fields, CR LF, both kinds of target.
out=$(folder comment_rows_fuzz)
printf 'A:,line:1,^WORK DISK\r\nA:,file:README.TXT,"read me, first"\r\n' >"$out/lines-and-files"
printf 'disk.img,file:GAMES\\PLAY.BAT,"starts ""the"" game"\n\ndisk.img,line:5,"two\nlines"\n' \
  >"$out/quoted"

# Names as disks hold them: CP437 bytes, UTF-8 from a host directory, control bytes.
out=$(folder xml_safe_text_fuzz)
printf 'README.TXT' >"$out/plain"
printf '\x81BERSICH.TXT' >"$out/cp437"
printf 'caf\xc3\xa9 \xe2\x9c\x93.txt' >"$out/utf8"
printf 'A\x01B\x7f\xff\xfe\xed\xa0\x80' >"$out/control-and-broken"

# What a browser sends the web pages: forms, query strings, paths, cookies and hosts.
out=$(folder web_request_fuzz)
printf 'csrf=3f9a&row=7&text=read+me%%2C+first' >"$out/comment-form"
printf 'q=GAME%%3F.*&page=2' >"$out/search-query"
printf '/disk/12/labels?stock=3&format=2&sheet=avery-5160' >"$out/disk-path"
printf 'qm_session=0123456789abcdef; theme=dark' >"$out/cookie"
printf '127.0.0.1:8080' >"$out/host"
printf 'text=%%3Cscript%%3E%%22%%27%%00%%ff&%%=&=x&&' >"$out/hostile-form"
