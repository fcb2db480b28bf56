#!/usr/bin/env bash
# Labelling a box of 200 raw 1.44 MB floppy images in one quillmark-label run, against 200
# runs of `mdir -/ -a` (mtools) on the same images: one process serving a whole box should
# cost at most half of what listing each disk in a process of its own does. Runs each side
# five times and prints the minimum and the median wall time of each, and the ratio of the
# medians (goal: at most 0.5).
#
#   bench/label_batch_bench.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C
box=$(mktemp -d)
trap 'rm -rf "$box"' EXIT

# The box: each image with its label, a directory of four files and six files in the root.
mkdir -p "$box/files/SUB"
for i in 1 2 3 4 5 6; do head -c $((i * 1500)) /dev/zero >"$box/files/FILE$i.DAT"; done
for i in 1 2 3 4; do head -c $((i * 700)) /dev/zero >"$box/files/SUB/PART$i.TXT"; done
mkfs.fat -C -n "BOX DISK" --invariant "$box/template.img" 1440 >/dev/null
mcopy -s -m -i "$box/template.img" "$box/files"/* ::/
images=()
for n in $(seq -w 1 200); do
  cp "$box/template.img" "$box/disk$n.img"
  images+=("$box/disk$n.img")
done

seconds() {  # wall time of the command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}
label_box() { "$build/src/quillmark-label" --config "$source/demo/home/QUILMARK.CFG" "${images[@]}"; }
mdir_box() { for image in "${images[@]}"; do mdir -/ -a -i "$image" ::/; done; }

ours=() theirs=()
for _ in 1 2 3 4 5; do
  ours+=("$(seconds label_box)")
  theirs+=("$(seconds mdir_box)")
done
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f %.3f", v[1], v[int((NR + 1) / 2)] }'; }
read -r oursMin oursMedian <<<"$(stats "${ours[@]}")"
read -r theirsMin theirsMedian <<<"$(stats "${theirs[@]}")"
awk -v om="$oursMin" -v od="$oursMedian" -v tm="$theirsMin" -v td="$theirsMedian" 'BEGIN {
  printf "labelling 200 floppy images: quillmark-label in one run min %.3f s median %.3f s, 200 runs of mdir -/ -a min %.3f s median %.3f s, ratio %.2f (goal: at most 0.5)\n", om, od, tm, td, od / td }'
