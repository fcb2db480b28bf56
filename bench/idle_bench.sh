#!/usr/bin/env bash
# The idle figure: the real binary on the demo floppy waits at the main menu in a real pty
# (tmux) on the real clock, beside a minimal ncurses program waiting in getch() in a pane of
# its own, for SECONDS (20) seconds, three runs. Prints the CPU share of one core and the
# wake-ups a second of each (min and median over the runs), with the goal.
# CPU time and wake-ups come from /proc/PID/task/*/schedstat (run time in ns, times run),
# summed over the process's threads, so that a thread of its own cannot hide a wake-up.
#
#   bench/idle_bench.sh BUILD [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: idle_bench.sh BUILD [SECONDS]}" && pwd)
seconds=${2:-20}
runs=3
source=$(cd "$(dirname "$0")/.." && pwd)

# tm (tmux on the server named by SOCKET) and eventually (up to 5 s), as the e2e tests use them.
export QM_SOURCE_DIR=$source  # the clock wrapper the shared helpers use lives there
QM_BIN_DIR=$build/src source "$source/tests/e2e/lib.bash"
work=$(mktemp -d)
trap 'if [ -n "$SOCKET" ]; then tm kill-server 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# The peer: what curses costs while it waits for a key with nothing to do.
cat >"$work/peer.c" <<'EOF'
#include <curses.h>
int main(void) {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  mvaddstr(0, 0, "peer waiting in getch()");
  refresh();
  getch();
  endwin();
  return 0;
}
EOF
cc -O2 -o "$work/peer" "$work/peer.c" $(pkg-config --cflags --libs ncursesw)

# The sum over the threads of PID of one schedstat field: 1 run time (ns), 3 times run.
schedstat() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk -v f="$2" '{ s += $f } END { printf "%d", s }'
}

pane_shows() { tm capture-pane -p -t "$1" | grep -qF -- "$2"; }
# The process named $2 in the pane $1's session.
pane_process() { pgrep -s "$(tm display -p -t "$1" '#{pane_pid}')" -x "$2"; }

ours_cpu=() ours_wakes=() peer_cpu=() peer_wakes=()
for run in $(seq "$runs"); do
  SOCKET="qm-idle-bench-$$-$run"  # a server of its own: the last one may still be going
  tm -f /dev/null new-session -d -s ours -x 80 -y 25 \
    "TERM=xterm-256color '$source/demo/run-demo.sh' '$build'; exec sleep 600"
  tm new-session -d -s peer -x 80 -y 25 "TERM=xterm-256color '$work/peer'; exec sleep 600"
  eventually pane_shows ours "Quillmark v4.8" || { echo "the program did not reach its menu" >&2; exit 1; }
  eventually pane_shows peer "peer waiting" || { echo "the peer did not start" >&2; exit 1; }
  ours=$(pane_process ours quillmark)
  peer=$(pane_process peer peer)
  sleep 1  # the first frames and the start-up are not idle time
  ours_ns=$(schedstat "$ours" 1) ours_runs=$(schedstat "$ours" 3)
  peer_ns=$(schedstat "$peer" 1) peer_runs=$(schedstat "$peer" 3)
  sleep "$seconds"
  ours_cpu+=("$(($(schedstat "$ours" 1) - ours_ns))")
  ours_wakes+=("$(($(schedstat "$ours" 3) - ours_runs))")
  peer_cpu+=("$(($(schedstat "$peer" 1) - peer_ns))")
  peer_wakes+=("$(($(schedstat "$peer" 3) - peer_runs))")
  tm kill-server
done

# min and median of the numbers given, each divided by $scale: "min M, median D".
summary() {
  local scale=$1 format=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v s="$scale" -v f="$format" \
    '{ v[NR] = $1 / s } END { printf "min " f ", median " f, v[1], v[int((NR + 1) / 2)] }'
}

share=$((seconds * 10000000))  # ns of one core in the time, divided by 100 for per cent
echo "idle at the main menu, ${seconds} s in a pty, $runs runs:"
echo "  CPU, per cent of one core: quillmark $(summary "$share" %.4f%% "${ours_cpu[@]}")," \
  "ncurses getch() $(summary "$share" %.4f%% "${peer_cpu[@]}"); goal under 0.05%"
echo "  wake-ups a second: quillmark $(summary "$seconds" %.2f "${ours_wakes[@]}")," \
  "ncurses getch() $(summary "$seconds" %.2f "${peer_wakes[@]}"); goal at most 1"
