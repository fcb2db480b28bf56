#!/usr/bin/env bash
# Records what the real program sends to its terminal through a navigation session, for the
# terminal-bytes benchmark: the program runs on the demo in an 80 x 25 tmux pane and tmux
# hands every byte it writes to a file, one file per part of the session. The parts are
# stored one after another in bench/terminal_session.rec, each behind a line
# "segment NAME LENGTH" that gives its byte count.
#
#   bench/record-terminal-session.sh BUILD     (once; the recording is committed)
set -euo pipefail
build=$(cd "${1:?usage: record-terminal-session.sh BUILD}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
socket="qm-record-$$"
t() { tmux -L "$socket" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1
cp -r "$source/demo/home" "$work/home"
"$source/demo/make-floppy.sh" "$work/floppy.img"

# The pane waits for the go file, so that the first frame is recorded too.
t -f /dev/null new-session -d -x 80 -y 25 \
  "while [ ! -e '$work/go' ]; do sleep 0.05; done; TERM=xterm-256color LANG=C.UTF-8 TZ=UTC \
   QM4='$work/home' QM4_A='$work/floppy.img' QM4_LPT1='$work/LPT1.PRN' \
   faketime -f '@1993-04-12 10:00:00' '$build/src/quillmark'; sleep 300"

settled() {  # until the pane shows the text and has stopped changing
  for _ in $(seq 50); do
    t capture-pane -p | grep -qF -- "$1" && break
    sleep 0.1
  done
  sleep 0.5
}
segment() {  # NAME: what the keys sent after this make the program write goes to NAME
  t pipe-pane
  t pipe-pane -O "cat > '$work/$1.bin'"
  order+=("$1")
}
keys() { for key in "$@"; do t send-keys "$key"; sleep 0.05; done; }
order=()

segment menus
touch "$work/go"
settled QUILMARK.CFG
keys Right Right Right Left Down Down Up Left Left Up Down
settled "Read directory from disk"

segment read
keys Enter
settled "SAMPLE DISK"

segment scrolling
keys 3
settled "Press ENTER to exit"
keys $(printf 'Down %.0s' $(seq 16))
settled WORK
keys $(printf 'Up %.0s' $(seq 16)) Enter
settled "Read directory from disk"

segment comment
keys c 1
settled "*=Abort"
t send-keys -l "Starts the demo machine"
keys Enter
settled CHESS
keys '*' Enter
settled "Input Comments"

segment quit
keys q 1
settled "Thanks for using"
t pipe-pane
sleep 0.3

out=$source/bench/terminal_session.rec
: >"$out"
for name in "${order[@]}"; do
  printf 'segment %s %d\n' "$name" "$(stat -c %s "$work/$name.bin")" >>"$out"
  cat "$work/$name.bin" >>"$out"
done
echo "recorded $(stat -c %s "$out") bytes in ${#order[@]} segments to $out"
