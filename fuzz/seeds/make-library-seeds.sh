#!/bin/bash
# Makes the seed library files of library_open_fuzz with the real tools: a one-file disk read
# and recorded by quillmark-label, its comments as typed, then folded into the file and
# stored in small pages so that each seed stays a few kilobytes; the second seed is the same
# library without its mark, as a Quillmark before the mark left it.
#   fuzz/seeds/make-library-seeds.sh BUILD
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)/library_open_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1 QM4_LIBRARY=$work/library.sqlite
mkfs.fat -C -i 1234ABCD -n SEED "$work/disk.img" 720 >/dev/null
printf 'seed\r\n' >"$work/README.TXT"
mcopy -i "$work/disk.img" "$work/README.TXT" ::README.TXT
printf 'SEED,README.TXT,the file a seed holds\n' >"$work/comments.csv"
"$build/src/quillmark-label" --record --comment "a seed disk" --comments "$work/comments.csv" \
  "$work/disk.img" >/dev/null
small() { sqlite3 "$1" 'PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM;' >/dev/null; }
small "$QM4_LIBRARY"
cp "$QM4_LIBRARY" "$here/library.sqlite"
sqlite3 "$QM4_LIBRARY" 'PRAGMA application_id = 0' >/dev/null
cp "$QM4_LIBRARY" "$here/unmarked.sqlite"
