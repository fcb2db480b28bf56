#!/usr/bin/env bash
# The start-up figures, quillmark against a minimal ncurses program showing the same picture:
# exec to the first full frame, resident memory at the menu, and the shared libraries mapped
# there (none of cairo, fontconfig, freetype), each on a real pty. First the picture: the menu
# as tmux shows it from the real binary, given to the peer, whose picture in tmux must then be
# the same cell for cell and colour for colour. Then the timed runs (BUILD/bench/start_up_bench).
# With a PACKAGE build (one configured as the Debian package is, -DQM_STATIC_RUNTIME=OFF), its
# quillmark is measured the same way after BUILD's, its memory held to its own goal.
#
#   bench/start_up_bench.sh [BUILD] [RUNS] [PACKAGE]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-200}
package=${3:+$(cd "$3" && pwd)}
work=$(mktemp -d)
socket=qm-start-up-$$
trap 'for s in ours peer; do tmux -L "$socket-$s" kill-server 2>/dev/null; done; rm -rf "$work"' EXIT

mkdir -p "$work/home" "$work/data"
printf '%s\r\n' 4.8 N A 1 1 1 027087049 027087048 015 018 027069 027070 027083049 027084 \
  027051018 027064 "Labels by Quillmark" >"$work/home/QUILMARK.CFG"
export TERM=xterm-256color LC_ALL=C.UTF-8 QM4=$work/home XDG_DATA_HOME=$work/data
unset NO_COLOR QM4_LIBRARY QM4_LPT1 QM4_LPT2

# The picture a program shows on an 80 x 25 tmux pane (a server of its own, NAME) once it has
# been still for half a second: picture NAME COMMAND.
picture() {
  local server=$socket-$1 shown= now
  tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 "$2; sleep 60"
  for _ in $(seq 50); do
    sleep 0.5
    now=$(tmux -L "$server" capture-pane -p -e -N)
    [ -n "$(tr -d ' \n' <<<"$now")" ] && [ "$now" = "$shown" ] && break
    shown=$now
  done
  printf '%s\n' "$shown"
}

picture ours "'$build/src/quillmark'" >"$work/ours.picture"
picture peer "'$build/bench/ncurses_menu_peer' '$work/ours.picture'" >"$work/peer.picture"
if ! cmp -s "$work/ours.picture" "$work/peer.picture"; then
  echo "start_up_bench: the ncurses peer does not show quillmark's picture:" >&2
  diff <(cat -v "$work/ours.picture") <(cat -v "$work/peer.picture") >&2 || true
  exit 1
fi

linked=$(ldd "$build/src/quillmark" | awk '$1 ~ /\.so/ && $1 !~ /vdso/ { print $1 }')
drawing=$(grep -E '^lib(cairo|fontconfig|freetype)' <<<"$linked" | tr '\n' ' ' || true)
echo "shared libraries quillmark links (ldd): $(wc -l <<<"$linked") ($(tr '\n' ' ' <<<"$linked" | \
  sed 's/ $//')); cairo, fontconfig or freetype linked: ${drawing:-no}"
"$build/bench/start_up_bench" "$runs" -- "$build/src/quillmark" -- \
  "$build/bench/ncurses_menu_peer" "$work/ours.picture"
if [ -n "$package" ]; then
  QM_BENCH_BUILD="the package's build, shared C++ runtime" QM_BENCH_RSS_GOAL=1.6 \
    "$build/bench/start_up_bench" "$runs" -- "$package/src/quillmark" -- \
    "$build/bench/ncurses_menu_peer" "$work/ours.picture"
fi
