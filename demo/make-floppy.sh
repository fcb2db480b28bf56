#!/usr/bin/env bash
# Makes the demo floppy: a 1.44 MB FAT12 image with the volume label SAMPLE DISK, a dozen
# files with fixed dates, directories three levels deep (the program catalogues the root and
# two levels below it, so GAMES\SAVES\OLD shows as a directory whose file stays unread), a
# hidden file, a read-only file and a long file name that DOS sees as QUARTE~1.TXT.
# The same image, byte for byte, on every machine and at every hour: the tests compare the
# catalogue and the printed labels with stored copies.
#
#   demo/make-floppy.sh IMAGE
set -euo pipefail
image=${1:?usage: make-floppy.sh IMAGE}
export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C
# The directories and the label take the time they are made: give them a fixed one.
stamp='1993-04-12 09:30:00'
at() { "$(dirname "$0")/fixed-clock" -f "$stamp" "$@"; }

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

# FILE DATE SIZE TEXT: a file of SIZE bytes made of TEXT lines, modified at DATE.
file() {
  local path=$files/$1 date=$2 size=$3 text=$4
  mkdir -p "$(dirname "$path")"
  # yes ends on the broken pipe once head has its bytes: only head's status counts.
  (set +o pipefail; yes "$text" | head -c "$size" >"$path")
  touch -d "$date" "$path"
}

file 'README.TXT' '1993-03-01 10:15:00' 1187 'Quillmark demo disk: read it, comment it, print its label.'
file 'AUTOEXEC.BAT' '1992-11-20 08:02:14' 214 '@ECHO OFF'
file 'CONFIG.SYS' '1992-11-20 08:01:40' 96 'FILES=30'
file 'Quarterly Report 1993.txt' '1993-04-02 16:45:30' 5240 'Sales rose in every quarter.'
file 'SECRET.DAT' '1991-07-04 12:00:00' 512 'not on the label unless you want it'
file 'MASTER.LST' '1993-01-15 09:00:00' 2048 'Master list of disks'
file 'GAMES/TETRIS.EXE' '1990-06-06 06:06:06' 49152 'TETRIS'
file 'GAMES/CHESS.EXE' '1991-02-28 23:59:58' 117500 'CHESS'
file 'GAMES/SAVES/SLOT1.SAV' '1993-04-10 20:20:20' 1024 'slot 1'
file 'GAMES/SAVES/OLD/SLOT0.SAV' '1992-12-24 18:00:00' 1024 'slot 0'
file 'WORK/BUDGET.WK1' '1993-02-14 11:11:10' 8765 'Budget 1993'
file 'WORK/LETTER.DOC' '1993-03-30 14:30:00' 3300 'Dear Sir or Madam,'

rm -f "$image"
at mkfs.fat -C -F 12 -n 'SAMPLE DISK' --invariant "$image" 1440 >/dev/null
i=(-i "$image")
at mmd "${i[@]}" ::/GAMES ::/GAMES/SAVES ::/GAMES/SAVES/OLD ::/WORK
# Root files first, in this order, so the directory lists them as a user would have copied.
for name in README.TXT AUTOEXEC.BAT CONFIG.SYS 'Quarterly Report 1993.txt' SECRET.DAT MASTER.LST; do
  mcopy "${i[@]}" -m "$files/$name" "::/$name"
done
mcopy "${i[@]}" -m "$files/GAMES/TETRIS.EXE" "$files/GAMES/CHESS.EXE" ::/GAMES/
mcopy "${i[@]}" -m "$files/GAMES/SAVES/SLOT1.SAV" ::/GAMES/SAVES/
mcopy "${i[@]}" -m "$files/GAMES/SAVES/OLD/SLOT0.SAV" ::/GAMES/SAVES/OLD/
mcopy "${i[@]}" -m "$files/WORK/BUDGET.WK1" "$files/WORK/LETTER.DOC" ::/WORK/
mattrib "${i[@]}" +h ::/SECRET.DAT
mattrib "${i[@]}" +r ::/MASTER.LST
