#!/usr/bin/env bash
# Makes a large FAT image for the catalogue benchmark: DIRS directories of FILES files each
# (8.3 names, a few hundred bytes), spread over a volume of KILOBYTES (sparse on the host).
#
#   bench/make-fat-image.sh IMAGE FAT-BITS KILOBYTES DIRS FILES
set -euo pipefail
image=${1:?usage: make-fat-image.sh IMAGE FAT-BITS KILOBYTES DIRS FILES}
bits=$2 kilobytes=$3 dirs=$4 files=$5
export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for ((d = 0; d < dirs; d++)); do
  mkdir "$tree/DIR$d"
  for ((f = 0; f < files; f++)); do
    printf 'file %d of directory %d\n' "$f" "$d" >"$tree/DIR$d/F$f.TXT"
  done
done
rm -f "$image"
mkfs.fat -C -F "$bits" -n BENCHDISK "$image" "$kilobytes" >/dev/null
mcopy -s -i "$image" "$tree"/* ::/
