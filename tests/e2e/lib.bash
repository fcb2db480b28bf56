# Helpers for the tests of the real binary in a real terminal (tmux), sourced by each script:
#   source "$(dirname "$0")/lib.bash"; e2e_begin NAME
# Every case gets a tmux server of its own and a pane whose shell notes the terminal's modes
# before and after the program and its exit status, then stays, so that what the program
# leaves behind (the modes, the screen, the cursor) can be read afterwards.
# (Not named *.sh: every *.sh in this folder is a test of its own.)

BIN="$QM_BIN_DIR/quillmark"
SOCKET=
WORK=      # the pane's notes and the printer file; emptied for every case
FIXTURES=  # homes and disk images a script makes for itself
failures=0
# C.UTF-8: the pane's box characters are one character each to bash and to tmux.
export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C.UTF-8
unset NO_COLOR  # the pictures the scripts expect are in colour

tm() { tmux -L "$SOCKET" "$@"; }

e2e_cleanup() {
  [ -n "$SOCKET" ] && tm kill-server 2>/dev/null
  rm -rf "$WORK" "$FIXTURES"
}

# Starts a script: its name for the sockets, its temporary directories, the cleanup.
e2e_begin() {
  E2E_NAME=$1
  WORK=$(mktemp -d)
  FIXTURES=$(mktemp -d)
  HOMEDIR=$FIXTURES/home
  mkdir -p "$HOMEDIR"
  # The disk library of every run goes below the fixtures, never into the user's own.
  export XDG_DATA_HOME=$FIXTURES/data
  unset QM4_LIBRARY
  write_config "$HOMEDIR/QUILMARK.CFG"
  trap e2e_cleanup EXIT
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends a script with the number of failures as its status.
e2e_end() {
  [ "$failures" = 0 ] && echo "$E2E_NAME: all passed"
  exit "$failures"
}

# A configuration to start on: printer codes for an Epson, drive A, format 1, size 1, LPT1.
write_config() {
  printf '%s\r\n' 4.8 N A 1 1 1 027087049 027087048 015 018 027069 027070 027083049 027084 \
    027051018 027064 "Labels by Quillmark" >"$1"
}

# Runs a command with the clock stopped at a fixed moment, so that what it stamps is the same
# on every run (the times mkfs.fat and mmd give the label and the directories).
at_fixed_time() { "$QM_SOURCE_DIR/demo/fixed-clock" '1994-02-03 10:00:00' "$@"; }

# A 1.44 MB floppy image with the volume label (up to 11 characters), made by mkfs.fat.
make_image() {
  rm -f "$1"
  at_fixed_time mkfs.fat -C -n "$2" --invariant "$1" 1440 >/dev/null
}

# A directory on the image: IMAGE PATH (below the root, / between the names).
add_directory() { at_fixed_time mmd -i "$1" "::/$2"; }

# A file on the image: IMAGE PATH SIZE DATE, SIZE bytes of x modified at DATE (UTC).
add_file() {
  local image=$1 path=$2 size=$3 date=$4 file=$FIXTURES/file.tmp
  head -c "$size" /dev/zero | tr '\0' x >"$file"
  touch -d "$date" "$file"
  mcopy -m -i "$image" "$file" "::/$path"
  rm -f "$file"
}

# Directory SLOT (its 11-character directory slot) of IMAGE pointed at a cluster beyond the
# end of the disk, as a worn disk may hold it: the directory cannot be listed, and a read of
# the disk is partial.
point_beyond_the_disk() {
  local image=$1 slot=$2 at
  at=$(grep -obUa "$slot" "$image" | head -1 | cut -d: -f1)
  printf '\360\377' | dd of="$image" bs=1 seek=$((at + 26)) conv=notrunc 2>/dev/null
}

# Put before the binary by start (for example a faketime command); empty: the real clock.
BIN_PREFIX=

# The program's own clock starting at that moment and running on, for its date of reading.
# (A sanitizer build accepts the preloaded clock library when not asked to come first.)
FIXED_CLOCK="ASAN_OPTIONS=verify_asan_link_order=0 '$QM_SOURCE_DIR/demo/fixed-clock' -f '@1994-02-03 10:00:00'"

# The program runs in the pane (found also behind a wrapper such as faketime) and has taken
# the terminal.
started() {
  PID=$(pgrep -s "$PANE_PID" -x quillmark 2>/dev/null)
  [ -n "$PID" ] && [ "$(stty -F "$PANE_TTY" -g)" != "$(cat "$WORK/modes")" ]
}

# The first picture: anything on the pane.
painted() { [ -n "$(screen | tr -d ' \n')" ]; }

# Starts the program in a fresh pane of the given size, with the home $HOMEDIR, LPT1 the file
# $WORK/LPT1.PRN and further variable assignments (shell words) before $BIN_PREFIX and the
# binary.
start() {
  local name=$1 columns=$2 rows=$3 environment=${4:-}
  rm -f "$WORK"/*
  [ -n "$SOCKET" ] && tm kill-server 2>/dev/null
  SOCKET="qm-$E2E_NAME-$$-$name"  # a server of its own for each case
  CASE=$name
  tm -f /dev/null new-session -d -s "$name" -x "$columns" -y "$rows" \
    "stty -g > '$WORK/modes'; TERM=xterm-256color TZ=UTC QM4='$HOMEDIR' QM4_LPT1='$WORK/LPT1.PRN' XDG_DATA_HOME='$XDG_DATA_HOME' $environment $BIN_PREFIX '$BIN'; echo \$? > '$WORK/status'; stty -g > '$WORK/after'; exec sleep 300"
  PANE_TTY=$(tm display -p -t "$name" '#{pane_tty}')
  PANE_PID=$(tm display -p -t "$name" '#{pane_pid}')
  PID=
  eventually started
  [ -n "$PID" ] || { echo "FAIL: $name: the program did not start"; exit 1; }
  eventually painted
}

# The pane's text; row N (1-based) of it.
screen() { tm capture-pane -p -t "$CASE"; }
row() { screen | sed -n "$1p"; }

# The text of row N shown in the highlight colour (black on light grey), blanks around it
# taken off: the open menu's title on row 2, the highlighted item on its row.
highlighted() {
  local line
  line=$(tm capture-pane -p -e -t "$CASE" | sed -n "$1p")
  [[ $line == *$'\e[47m'* ]] || return 0
  line=${line#*$'\e[47m'}
  line=${line%%$'\e['*}
  line=${line#"${line%%[! ]*}"}
  echo "${line%"${line##*[! ]}"}"
}

# Runs the command until it succeeds, for up to 5 s; false when it never does.
eventually() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

shows() { screen | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
highlight_is() { [ "$(highlighted "$1")" = "$2" ]; }

# Waits (up to 5 s) until the highlight on row N reads the text.
expect_highlight() {
  local n=$1 text=$2
  eventually highlight_is "$n" "$text" ||
    fail "$CASE: the highlight on row $n is \"$(highlighted "$n")\", not \"$text\""
}

# Compares text with tests/golden/e2e/NAME; QM_UPDATE_GOLDEN=1 rewrites the file instead.
expect_golden() {
  local name=$1 text=$2 file=$QM_SOURCE_DIR/tests/golden/e2e/$1
  if [ "${QM_UPDATE_GOLDEN:-}" = 1 ]; then
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$text" >"$file"
    return
  fi
  diff -u "$file" <(printf '%s\n' "$text") >"$WORK/diff" ||
    fail "$CASE: differs from golden $name:"$'\n'"$(cat "$WORK/diff")"
}

# Waits (up to 5 s) until the pane shows the text; false when it never does.
wait_for() { eventually shows "$1"; }

# Waits for the text, failing the case with the screen when it does not come.
expect_screen() {
  wait_for "$1" || fail "$CASE: no \"$1\" on the screen:"$'\n'"$(screen)"
}

# Waits (up to 5 s) until row N reads exactly the text.
expect_row() {
  local n=$1 text=$2
  eventually row_is "$n" "$text" ||
    fail "$CASE: row $n is \"$(row "$n")\", not \"$text\""
}

# Sends keys (tmux key names) and then waits until the pane shows the text.
keys_then() {
  local text=$1
  shift
  tm send-keys -t "$CASE" "$@"
  expect_screen "$text"
}

# A click of the left button at row, column (1-based): press and release, in SGR form.
click() { tm send-keys -t "$CASE" -l $'\e[<0;'"$2;$1"'M'$'\e[<0;'"$2;$1"'m'; }

gone() { [ -s "$WORK/after" ]; }

wait_gone() { eventually gone; }

# The program's exit status, once it has gone.
exit_status() { cat "$WORK/status" 2>/dev/null; }

# After the program has gone, the pane's terminal must be in the modes it started with.
expect_restored() {
  local how=$1
  wait_gone || { fail "$how: the program is still running"; return; }
  [ -d "/proc/$PID" ] && fail "$how: process $PID still there"
  [ "$(cat "$WORK/after")" = "$(cat "$WORK/modes")" ] || fail "$how: terminal modes not restored"
  local modes
  modes=$(stty -a -F "$PANE_TTY")
  grep -qw icanon <<<"$modes" && grep -qw echo <<<"$modes" || fail "$how: no icanon/echo: $modes"
  [ "$(tm display -p '#{mouse_any_flag}#{mouse_sgr_flag}')" = 00 ] || fail "$how: mouse modes left on"
}

# Ends the program through the menu (Q)uit, 1. Quit Program) and checks how it went.
quit_program() {
  tm send-keys -t "$CASE" Q 1
  expect_restored "$CASE: Quit Program"
  [ "$(exit_status)" = 0 ] || fail "$CASE: Quit Program: exit status $(exit_status), not 0"
}

# Starts a cupsd of the script's own (tests/support/cups_server.sh) in the folder $CUPS, its
# socket in $SOCK, stopped when the script ends; the script is skipped, saying why, where
# cupsd cannot start. Queues: cups_queue NAME [failing].
cups_begin() {
  CUPS=$(mktemp -d)
  SERVER_SCRIPT=$QM_SOURCE_DIR/tests/support/cups_server.sh
  SOCK=$(bash "$SERVER_SCRIPT" start "$CUPS") || {
    echo "SKIP: $SOCK"
    rm -rf "$CUPS"
    exit 77
  }
  trap 'bash "$SERVER_SCRIPT" stop "$CUPS"; rm -rf "$CUPS"; e2e_cleanup' EXIT
}
cups_queue() { bash "$SERVER_SCRIPT" queue "$CUPS" "$@"; }
