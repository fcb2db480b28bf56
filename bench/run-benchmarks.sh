#!/usr/bin/env bash
# Runs every benchmark and prints its figure, each a ratio measured in one run:
#   1. idle CPU of the real binary waiting at the menu in tmux for 10 s, as a share of one core;
#   2. bytes sent to the terminal for the recorded end-to-end session, ours against ncurses;
#   3. bytes read from a full 1.44 MB floppy to catalogue it, against boot + FAT + directories;
#   4. whole-process time of cataloguing the demo floppy, quillmark-catalogue against mdir;
#   5. peak resident memory through the end-to-end flow, against the resident size at the menu;
#   6. whole-process time of cataloguing the demo floppy and recording the read in the disk
#      library, against cataloguing alone;
#   7. a search of a library of 10,000 disks x 100 files, quillmark-library against grep -r.
#
#   bench/run-benchmarks.sh [BUILD]      (after make; not part of make test)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$build" >/dev/null

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
# 1 and 5: the end-to-end flow, waiting 10 s at the menu before it starts.
QM_BIN_DIR="$build/src" QM_SOURCE_DIR="$source" QM_FLOW_FIGURES="$figures" QM_IDLE_SECONDS=10 \
  bash "$source/tests/e2e/full_flow.sh" >/dev/null
# shellcheck disable=SC1090
source <(tr ' ' '\n' <"$figures")
awk -v ns="$idle_cpu_ns" 'BEGIN { printf "1. idle CPU at the menu for 10 s: %.2f ms of CPU, share of one core %.5f\n", ns / 1e6, ns / 10e9 }'

echo "2. $("$build/bench/terminal_bytes_bench")"

echo "3. bytes read to catalogue a full floppy (the FAT reader's benchmark):"
"$build/bench/fat_read_bench" --benchmark_min_time=0.05 2>/dev/null |
  awk '/^BM_/ { for (i = 1; i <= NF; ++i) if ($i ~ /^(bytes_read|least_bytes|ratio)=/) line = line " " $i;
                print "   " $1 ":" line; line = "" }'

echo "4. $("$build/bench/catalogue_process_bench")"

awk -v menu="$menu_kb" -v peak="$peak_kb" 'BEGIN { printf "5. peak resident memory through the flow: %d KB, at the menu %d KB, ratio %.2f\n", peak, menu, peak / menu }'

echo "6. and 7. the disk library:"
"$build/bench/library_bench" | sed 's/^/   /'
