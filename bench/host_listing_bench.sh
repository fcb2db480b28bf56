#!/usr/bin/env bash
# Whole-process time of listing every entry of a host directory as a disk
# (quillmark-catalogue --full, QM4_A naming the directory: each entry's status, its short name
# and its host name) against `ls -laR` on the same directory (each entry's status and name),
# for directories of 1,000, 10,000 and 100,000 files with long names that all share one ~N
# family of short names. One line per size: min and median of each program's runs, the ratio
# of the medians (goal: at most 2.0) and our time per name, which stays flat where the time
# grows linearly with the names.
#   bench/host_listing_bench.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
catalogue="$build/src/quillmark-catalogue"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C  # ls sorts by bytes, its quickest

# Milliseconds of one run of the command, its output thrown away.
milliseconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "(${end/./} - ${start/./}) / 1000" | bc -l
}

# "min median" of the numbers on standard input.
min_median() {
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                      printf "%.2f %.2f\n", v[1], m }'
}

for names in 1000 10000 100000; do
  dir="$work/d$names"
  mkdir "$dir"
  for ((i = 1; i <= names; ++i)); do : >"$dir/a fairly long file name number $i.text"; done
  runs=$((names >= 100000 ? 5 : 9))
  QM4_A="$dir" "$catalogue" --full A: >/dev/null  # one of each first: neither finds a cold cache
  ls -laR "$dir" >/dev/null
  ours=()
  peer=()
  for ((run = 0; run < runs; ++run)); do  # taking turns spreads the machine's load over both
    ours+=("$(QM4_A="$dir" milliseconds "$catalogue" --full A:)")
    peer+=("$(milliseconds ls -laR "$dir")")
  done
  read -r oursMin oursMedian < <(printf '%s\n' "${ours[@]}" | min_median)
  read -r peerMin peerMedian < <(printf '%s\n' "${peer[@]}" | min_median)
  awk -v n="$names" -v omin="$oursMin" -v omed="$oursMedian" -v pmin="$peerMin" -v pmed="$peerMedian" \
    'BEGIN { printf "every entry of a host directory of %6d long names: quillmark-catalogue --full min %.2f median %.2f ms, ls -laR min %.2f median %.2f ms, ratio %.2f (goal at most 2.0), %.2f us per name\n",
             n, omin, omed, pmin, pmed, omed / pmed, omed * 1000 / n }'
  rm -rf "$dir"
done
