#!/usr/bin/env bash
# Fixity and DFXML of a box of 200 raw 1.44 MB floppy images, each full of files of random
# bytes (so that every digest is real work):
#  - quillmark-catalogue --dfxml over all 200 in one run (the image hashed as it is, every file
#    hashed from its clusters: MD5, SHA-1 and SHA-256 each), against md5sum, sha1sum and
#    sha256sum run one after the other over the same image bytes and file bytes (goal: at most
#    1.2);
#  - quillmark-catalogue --dfxml IMAGE against fiwalk -X on each image, a process each (goal:
#    at most 0.5);
#  - the peak memory of the run over 20 images and over 200 (goal: the same, bounded).
# Each side runs five times; the medians are compared.
#
#   bench/fixity_bench.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C
command -v fiwalk >/dev/null || { echo "fiwalk is not installed (package sleuthkit)"; exit 1; }
box=$(mktemp -d)
trap 'rm -rf "$box"' EXIT

catalogue=$build/src/quillmark-catalogue
mkdir -p "$box/files/SUB"
for i in 1 2 3 4 5 6 7 8; do head -c $((i * 20000)) /dev/urandom >"$box/files/FILE$i.DAT"; done
for i in 1 2 3 4; do head -c $((i * 30000)) /dev/urandom >"$box/files/SUB/PART$i.BIN"; done
images=() fileBytes=()
for n in $(seq -w 1 200); do
  mkfs.fat -C -n "BOX $n" "$box/disk$n.img" 1440 >/dev/null
  mcopy -s -m -i "$box/disk$n.img" "$box/files"/* ::/
  images+=("$box/disk$n.img")
  fileBytes+=("$box/files"/*.DAT "$box/files/SUB"/*.BIN)
done

source "$(dirname "$0")/wall_time.sh"
median() { stats "$@" | cut -d' ' -f2; }

ours_box() { "$catalogue" --dfxml "${images[@]}"; }
tools_box() {
  for tool in md5sum sha1sum sha256sum; do "$tool" "${images[@]}" "${fileBytes[@]}"; done
}
ours_each() { for image in "${images[@]}"; do "$catalogue" --dfxml "$image"; done; }
# fiwalk writes only to a file that is not there yet.
fiwalk_each() { for image in "${images[@]}"; do rm -f "$box/fiwalk.xml"; fiwalk -X "$box/fiwalk.xml" "$image"; done; }

ours=() tools=() each=() fiwalks=()
for _ in 1 2 3 4 5; do
  ours+=("$(seconds ours_box)")
  tools+=("$(seconds tools_box)")
  each+=("$(seconds ours_each)")
  fiwalks+=("$(seconds fiwalk_each)")
done
awk -v o="$(median "${ours[@]}")" -v t="$(median "${tools[@]}")" 'BEGIN {
  printf "hashing 200 floppy images and their files: quillmark-catalogue --dfxml %.3f s, md5sum + sha1sum + sha256sum %.3f s, ratio %.2f (goal: at most 1.2)\n", o, t, o / t }'
awk -v o="$(median "${each[@]}")" -v t="$(median "${fiwalks[@]}")" 'BEGIN {
  printf "DFXML of each of 200 images, a process each: quillmark-catalogue --dfxml %.3f s, fiwalk -X %.3f s, ratio %.2f (goal: at most 0.5)\n", o, t, o / t }'
small=$( { /usr/bin/time -f %M "$catalogue" --dfxml "${images[@]:0:20}" >/dev/null; } 2>&1)
large=$( { /usr/bin/time -f %M "$catalogue" --dfxml "${images[@]}" >/dev/null; } 2>&1)
echo "peak memory: 20 images ${small} KB, 200 images ${large} KB (goal: the same)"
