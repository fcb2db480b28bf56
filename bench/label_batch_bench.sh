#!/usr/bin/env bash
# Labelling a box of 200 raw 1.44 MB floppy images in one quillmark-label run, against 200
# runs of `mdir -/ -a` (mtools) on the same images: one process serving a whole box should
# cost at most half of what listing each disk in a process of its own does. Runs each side
# five times and prints the minimum and the median wall time of each, and the ratio of the
# medians (goal: at most 0.5). Then a box of 2,000 images, the same images as ImageDisk files
# (each decoded by quillmark-unpack), labelled on one thread against a thread a processor,
# the run confined (taskset) to 2, 4 and every processor: the run on N processors should be
# at least 0.7 x N times as fast (N from 4 on), and never slower on 2.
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

source "$(dirname "$0")/wall_time.sh"
label_box() { "$build/src/quillmark-label" --config "$source/demo/home/QUILMARK.CFG" "${images[@]}"; }
mdir_box() { for image in "${images[@]}"; do mdir -/ -a -i "$image" ::/; done; }

ours=() theirs=()
for _ in 1 2 3 4 5; do
  ours+=("$(seconds label_box)")
  theirs+=("$(seconds mdir_box)")
done
read -r oursMin oursMedian <<<"$(stats "${ours[@]}")"
read -r theirsMin theirsMedian <<<"$(stats "${theirs[@]}")"
awk -v om="$oursMin" -v od="$oursMedian" -v tm="$theirsMin" -v td="$theirsMedian" 'BEGIN {
  printf "labelling 200 floppy images: quillmark-label in one run min %.3f s median %.3f s, 200 runs of mdir -/ -a min %.3f s median %.3f s, ratio %.2f (goal: at most 0.5)\n", om, od, tm, td, od / td }'

# The box of 2,000: ImageDisk files, whose decoding is the work a processor each shares out.
dsktrans -itype raw -otype imd "$box/template.img" "$box/template.imd" >/dev/null 2>&1
big=()
for n in $(seq -w 1 2000); do
  ln "$box/template.imd" "$box/big$n.imd"
  big+=("$box/big$n.imd")
done
# On N processors (taskset), --jobs 1 against --jobs N: 2, 4 and every processor there is.
label_big() {
  taskset -c "$1" "$build/src/quillmark-label" --config "$source/demo/home/QUILMARK.CFG" \
    --jobs "$2" "${big[@]}"
}
cores=$(nproc)
for n in 2 4 "$cores"; do
  [ "$n" -le "$cores" ] || continue
  [ "$n" = "$cores" ] && [ "$n" -le 4 ] && continue
  set=0-$((n - 1))
  one=() all=()
  for _ in 1 2 3; do
    one+=("$(seconds label_big "$set" 1)")
    all+=("$(seconds label_big "$set" "$n")")
  done
  read -r oneMin oneMedian <<<"$(stats "${one[@]}")"
  read -r allMin allMedian <<<"$(stats "${all[@]}")"
  goal=$(awk -v n="$n" 'BEGIN { print (n >= 4 ? 0.7 * n : 1.0) }')
  awk -v om="$oneMin" -v od="$oneMedian" -v am="$allMin" -v ad="$allMedian" -v n="$n" -v goal="$goal" 'BEGIN {
    printf "labelling 2,000 ImageDisk files, each decoded, on %d processors (taskset): quillmark-label --jobs 1 min %.3f s median %.3f s, --jobs %d min %.3f s median %.3f s; speed-up ratio %.2f (goal at least %.1f)\n", n, om, od, n, am, ad, od / ad, goal }'
done
