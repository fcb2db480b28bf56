#!/usr/bin/env bash
# Runs every benchmark and prints its figures, each a ratio against a peer measured in the same
# run, one figure a line: what was measured, min and median of the runs, the ratio, the goal,
# and whether the goal is met. A benchmark not built or written yet gets a line saying so.
#
#   bench/run-benchmarks.sh [BUILD]      (after make; not part of make test)
#
# Each benchmark runs on its own as well (bench/NAME.sh BUILD or BUILD/bench/NAME). A figure
# line names its goal after the word "goal" ("goal <= 1.1", "goal at most 2.0", "goal at
# least 10", "goal under 0.05%"); the figure compared with it is the number after "ratio", else
# the one after the last " A / B ", else the first median.
set -uo pipefail
build=$(cd "${1:-build}" && pwd) || exit 2
source=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$source" -B "$build" -DQM_BENCH=ON >/dev/null && cmake --build "$build" >/dev/null || exit 2

# Adds "met: yes" or "met: no" to every line that names a goal.
judge() {
  awk '
    function number(text) { match(text, /[0-9]+(\.[0-9]+)?/); return substr(text, RSTART, RLENGTH) + 0 }
    !/goal/ { print; next }
    {
      line = $0
      goal = substr(line, index(line, "goal") + 4)
      if (match(goal, /[);,]/)) goal = substr(goal, 1, RSTART - 1)
      before = substr(line, 1, index(line, "goal") - 1)
      if (match(before, /ratio [0-9.]+/)) value = number(substr(before, RSTART))
      else if (match(before, / \/ [^;,]*[0-9.]+/)) {
        rest = before
        while (match(rest, / \/ [^;,]*[0-9.]+/)) { last = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH) }
        sub(/^ \/ [^0-9]*/, "", last)
        value = number(last)
      } else if (match(before, /median [0-9.]+/)) value = number(substr(before, RSTART))
      else { print line " -> met: ? (no figure to compare)"; next }
      target = number(goal)
      if (goal ~ /(>=|≥|at least)/) met = value >= target
      else if (goal ~ /(>|over|above|more than)/) met = value > target
      else if (goal ~ /(<=|≤|at most)/) met = value <= target
      else if (goal ~ /(<|under|below|less than)/) met = value < target
      else met = value <= target
      print line " -> met: " (met ? "yes" : "no")
    }'
}

failed=0
# Runs one benchmark, FILE being what must exist for it to run: bench NAME FILE COMMAND...
bench() {
  local name=$1 file=$2 errors
  shift 2
  if [ ! -e "$file" ]; then
    echo "$name: not present yet ($file), skipped"
    return
  fi
  echo "$name:"
  errors=$(mktemp)
  if ! "$@" 2>"$errors" | judge | sed 's/^/  /'; then
    echo "  $name FAILED:"
    sed 's/^/    /' "$errors"
    failed=1
  fi
  rm -f "$errors"
}

echo "benchmarks of $(git -C "$source" rev-parse --short HEAD 2>/dev/null || echo "an unknown commit")" \
  "on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores," \
  "$(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
bench "idle at the menu" "$source/bench/idle_bench.sh" bash "$source/bench/idle_bench.sh" "$build"
# The session is recorded afresh from the build under test, so the frames are today's.
session=$build/bench/terminal_session.rec
bash "$source/bench/record-terminal-session.sh" "$build" "$session" >/dev/null ||
  session=$source/bench/terminal_session.rec
bench "terminal bytes" "$build/bench/terminal_bytes_bench" "$build/bench/terminal_bytes_bench" "$session"
bench "FAT bytes read" "$build/bench/fat_read_bench" "$build/bench/fat_read_bench"
bench "host listing" "$source/bench/host_listing_bench.sh" \
  bash "$source/bench/host_listing_bench.sh" "$build"
# The program as the Debian package builds it (the shared C++ runtime), for its memory figures.
package=$build-package
cmake -S "$source" -B "$package" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF \
  -DQM_BENCH=OFF -DQM_STATIC_RUNTIME=OFF >/dev/null && cmake --build "$package" --target quillmark >/dev/null ||
  package=
bench "start-up" "$source/bench/start_up_bench.sh" bash "$source/bench/start_up_bench.sh" "$build" 200 $package
bench "catalogue" "$build/bench/catalogue_process_bench" "$build/bench/catalogue_process_bench"
bench "label batch" "$source/bench/label_batch_bench.sh" \
  bash "$source/bench/label_batch_bench.sh" "$build"
bench "PNG rendering" "$source/bench/png_render_bench.sh" \
  bash "$source/bench/png_render_bench.sh" "$build"
bench "disk library" "$build/bench/library_bench" "$build/bench/library_bench"
bench "recording, in instructions" "$source/bench/record_instructions_bench.sh" \
  bash "$source/bench/record_instructions_bench.sh" "$build"
bench "fixity and DFXML" "$source/bench/fixity_bench.sh" bash "$source/bench/fixity_bench.sh" "$build"
exit "$failed"
