#!/usr/bin/env bash
# The PNG figures: 100 labels of the demo (the demo's printer stream, two labels, fifty times)
# on continuous paper drawn by quillmark-render as its PNG preview at the default resolution,
# against Ghostscript drawing the same pixels (the same size, eight-bit RGB) with
# `gs -sDEVICE=png16m` from the PDF that quillmark-render makes of the same job. Both draw and
# compress every pixel of a picture too tall to hold in little memory: at most 1.2 times
# Ghostscript's peak resident memory, in at most its wall time. Measured with GNU time, the
# two taking turns, RUNS (5) runs each; prints the minimum and the median of each side and the
# ratio of the medians. Skipped, saying so, where Ghostscript is not installed.
#
#   bench/png_render_bench.sh [BUILD] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v gs >/dev/null; then
  echo "drawing 100 labels as a PNG: skipped, Ghostscript (gs, package ghostscript) is not installed"
  exit 0
fi
render=$build/src/quillmark-render
for _ in $(seq 50); do cat "$source/tests/golden/e2e/full_flow.prn"; done >"$work/labels.prn"
"$render" "$work/labels.prn" --paper continuous -o "$work/labels.pdf"

# The preview's size, and the resolution at which the PDF's page makes a picture of that size.
ours=("$render" "$work/labels.prn" --paper continuous -o "$work/ours.png")
"${ours[@]}"
size() { file "$1" | sed -n 's/.*PNG image data, \([0-9]* x [0-9]*\), 8-bit\/color RGB.*/\1/p'; }
pixels=$(size "$work/ours.png")
points=$(pdfinfo "$work/labels.pdf" | sed -n 's/^Page size: *[0-9.]* x \([0-9.]*\) pts.*/\1/p')
dpi=$(awk -v rows="${pixels##* x }" -v points="$points" 'BEGIN { printf "%.6f", rows * 72 / points }')
theirs=(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r"$dpi" -o "$work/theirs.png" "$work/labels.pdf")
"${theirs[@]}"
if [ -z "$pixels" ] || [ "$(size "$work/theirs.png")" != "$pixels" ]; then
  echo "the two pictures differ in size: ${pixels:-?} against $(size "$work/theirs.png")" >&2
  exit 1
fi

# Appends the wall time (s) and peak resident memory (KB) of one run of the command to FILE.
measure() {
  local file=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/one" "$@"
  cat "$work/one" >>"$file"
}
for _ in $(seq "$runs"); do
  measure "$work/ours.txt" "${ours[@]}"
  measure "$work/theirs.txt" "${theirs[@]}"
done
# min and median of column N of FILE
stats() { sort -g -k"$2" "$1" | awk -v n="$2" '{ v[NR] = $n } END { print v[1], v[int((NR + 1) / 2)] }'; }
read -r oursTimeMin oursTime <<<"$(stats "$work/ours.txt" 1)"
read -r theirsTimeMin theirsTime <<<"$(stats "$work/theirs.txt" 1)"
read -r oursPeakMin oursPeak <<<"$(stats "$work/ours.txt" 2)"
read -r theirsPeakMin theirsPeak <<<"$(stats "$work/theirs.txt" 2)"
job="drawing 100 labels on continuous paper as a $pixels RGB PNG, $runs runs"
awk -v w="$job" -v om="$oursPeakMin" -v od="$oursPeak" -v tm="$theirsPeakMin" -v td="$theirsPeak" 'BEGIN {
  printf "peak memory %s: quillmark-render min %d KB median %d KB, gs -sDEVICE=png16m from its PDF min %d KB median %d KB, ratio %.2f (goal: at most 1.2)\n", w, om, od, tm, td, od / td }'
awk -v w="$job" -v om="$oursTimeMin" -v od="$oursTime" -v tm="$theirsTimeMin" -v td="$theirsTime" 'BEGIN {
  printf "wall time %s: quillmark-render min %.2f s median %.2f s, gs -sDEVICE=png16m from its PDF min %.2f s median %.2f s, ratio %.2f (goal: at most 1.0)\n", w, om, od, tm, td, od / td }'
