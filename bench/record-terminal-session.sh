#!/usr/bin/env bash
# Records what the real program sends to its terminal through a working session, for the
# terminal-bytes benchmark: the program runs on the demo in an 80 x 25 tmux pane and tmux
# hands every byte it writes to a file, one file per part of the session (menus, read, five
# disk comments, ten file comments, view and mark, print, the configuration editor, quit).
# The parts are stored one after another in OUT (bench/terminal_session.rec unless named),
# each behind a line "segment NAME LENGTH" that gives its byte count.
#
#   bench/record-terminal-session.sh BUILD [OUT]   (bench/run-benchmarks.sh runs it each time)
set -euo pipefail
build=$(cd "${1:?usage: record-terminal-session.sh BUILD [OUT]}" && pwd)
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
   '$source/demo/fixed-clock' -f '@1993-04-12 10:00:00' '$build/src/quillmark'; sleep 300"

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

segment disk_comments
keys c 2
settled "Comment # 1:"
for line in "^Quillmark demo disk" "Games, letters and the 1993 budget" "Backed up 12 April 1993" \
  "Keep away from magnets" "Box 3 of 7"; do
  t send-keys -l "$line"
  keys Enter
  sleep 0.1
done
settled "Box 3 of 7"

segment file_comments
keys c 1
settled "*=Abort"
for comment in "Starts the demo machine" "Budget for 1993" "Chess for two players" "Drivers" \
  "Games and saved games" "Letter to the bank" "Master list" "Old saves" "Quarterly report" \
  "Read me first"; do
  t send-keys -l "$comment"
  keys Enter
  sleep 0.1
done
keys '*' Enter
settled "Input Comments"

segment view_and_mark
keys r 3
settled "Press ENTER to exit"
keys $(printf 'Down %.0s' $(seq 12)) Space $(printf 'Down %.0s' $(seq 4))
settled WORK
keys $(printf 'Up %.0s' $(seq 16)) Enter
settled "Read directory from disk"

segment print
keys r 2
settled "Read directory from disk"
sleep 1

segment edit_configuration
keys l 2
settled "DRIVE (A/B):"
keys $(printf 'Enter %.0s' $(seq 16))
settled "Save as Configuration Filename:"
keys Enter
settled "Read directory from disk"

segment quit
keys q 1
settled "Thanks for using"
t pipe-pane
sleep 0.3

out=${2:-$source/bench/terminal_session.rec}
: >"$out"
for name in "${order[@]}"; do
  printf 'segment %s %d\n' "$name" "$(stat -c %s "$work/$name.bin")" >>"$out"
  cat "$work/$name.bin" >>"$out"
done
echo "recorded $(stat -c %s "$out") bytes in ${#order[@]} segments to $out"
