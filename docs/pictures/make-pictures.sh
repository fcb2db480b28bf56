#!/usr/bin/env bash
# Makes the pictures of the README from the real programs of a build: the main screen after
# the demo disk is read and commented (the program's terminal output in tmux, played into the
# tests' model terminal and drawn by screen_picture) and one printed label (the demo disk's
# labels printed by quillmark-label, drawn by quillmark-render and cut out). The date is fixed,
# so the same build makes the same pictures.
#
#   docs/pictures/make-pictures.sh [BUILD [FOLDER]]     (FOLDER: docs/pictures)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
folder=${2:-$here}
mkdir -p "$folder"
work=$(mktemp -d)
socket=quillmark-pictures-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
# (A sanitized build takes the preloaded clock library when not asked to have it first.)
export ASAN_OPTIONS=verify_asan_link_order=0
clock=(faketime -f '@1993-04-12 10:00:00')
comments=("^Demo disk" "Letters, games and their saves" "" "" "")

"$here/../../demo/make-floppy.sh" "$work/floppy.img" >/dev/null
cp -r "$here/../../demo/home" "$work/home"

# Waits (at most five seconds) until the screen shows `text`.
shows() {
  local tries
  for tries in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t pictures 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "make-pictures: the screen never showed '$1'" >&2
  exit 1
}

# The program starts once its output is piped, so that the picture holds every byte.
cat >"$work/run.sh" <<RUN
while [ ! -e '$work/go' ]; do sleep 0.05; done
exec env TERM=xterm-256color LANG=C.UTF-8 QM4='$work/home' QM4_A='$work/floppy.img' \
  QM4_LPT1='$work/LPT1.PRN' QM4_LIBRARY=off ${clock[*]:0:2} '${clock[2]}' '$build/src/quillmark'
RUN
tmux -L "$socket" -f /dev/null new-session -d -s pictures -x 80 -y 25 "bash '$work/run.sh'"
tmux -L "$socket" pipe-pane -O -t pictures "cat >'$work/screen.out'"
touch "$work/go"
shows "Read Drive A"
tmux -L "$socket" send-keys -t pictures Enter
shows "SAMPLE DISK"
tmux -L "$socket" send-keys -t pictures c 2
for line in "${comments[@]}"; do
  shows "Enter"
  [ -z "$line" ] || tmux -L "$socket" send-keys -t pictures -l "$line"
  tmux -L "$socket" send-keys -t pictures Enter
done
shows "Comment # 2: Letters"
tmux -L "$socket" pipe-pane -t pictures
"$build/docs/pictures/screen_picture" "$folder/main-screen.png" <"$work/screen.out"

# One label of stock 3 (2 3/4 inch square), the first of the set, at 150 dots an inch.
"${clock[@]}" "$build/src/quillmark-label" --config "$work/home/QUILMARK.CFG" --stock 3 \
  --comment "${comments[0]}" --comment "${comments[1]}" "$work/floppy.img" >"$work/label.prn"
"$build/src/quillmark-render" "$work/label.prn" --stock 3 --dpi 150 -o "$work/page.png"
"$build/docs/pictures/screen_picture" --crop 15,30,450,380 "$work/page.png" "$folder/label.png"
