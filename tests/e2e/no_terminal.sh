#!/bin/bash
# The real binary started without a terminal on standard input or on standard output: one line
# on stderr says that it needs one, naming the program, and it ends at once with status 1,
# drawing nothing and leaving the terminal it was started from as it was.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin no_terminal

# Runs the program in a fresh pane (a terminal all round, and the controlling one) with the
# redirections given, its stderr to $WORK/err and its stdout, unless redirected, to the pane.
run_in_pane() {
  local name=$1 redirections=$2 terminal=${3:-xterm-256color}
  rm -f "$WORK"/*
  [ -n "$SOCKET" ] && tm kill-server 2>/dev/null
  SOCKET="qm-$E2E_NAME-$$-$name"
  CASE=$name
  tm -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "stty -g > '$WORK/modes'; TERM=$terminal QM4='$HOMEDIR' '$BIN' $redirections 2>'$WORK/err'; echo \$? > '$WORK/status'; stty -g > '$WORK/after'; exec sleep 300"
}

# CASE: the one line expected on stderr.
expect_refused() {
  local line=$1
  wait_gone || { fail "$CASE: still running:"$'\n'"$(screen)"; return; }
  [ "$(exit_status)" = 1 ] || fail "$CASE: exit status $(exit_status), not 1"
  [ "$(cat "$WORK/err")" = "$line" ] || fail "$CASE: stderr is \"$(cat "$WORK/err")\", not \"$line\""
  [ "$(cat "$WORK/after")" = "$(cat "$WORK/modes")" ] || fail "$CASE: terminal modes changed"
  shows Quillmark && fail "$CASE: the program drew its screen:"$'\n'"$(screen)"
}

run_in_pane stdin-null "</dev/null"
expect_refused "quillmark: needs a terminal (standard input is not one)"

run_in_pane stdout-file ">'$WORK/out'"
expect_refused "quillmark: needs a terminal (standard output is not one)"
[ -s "$WORK/out" ] && fail "$CASE: the program wrote to its output file: $(cat -v "$WORK/out")"

# A terminal that cannot place the cursor (its terminfo entry has no cup), or none named.
run_in_pane dumb "" dumb
expect_refused "quillmark: needs a terminal (TERM=dumb cannot place the cursor)"
run_in_pane unnamed "" "''"
expect_refused "quillmark: needs a terminal (TERM is not set)"
# An entry without cursor addressing, in a terminfo directory of our own; a type with none.
printf 'qm-no-cup|xterm that cannot place the cursor,\n\tcup@, use=xterm-256color,\n' \
  >"$FIXTURES/qm.src"
tic -x -o "$FIXTURES/terminfo" "$FIXTURES/qm.src" || fail "tic could not compile the entry"
run_in_pane no-cup "" "qm-no-cup TERMINFO='$FIXTURES/terminfo'"
expect_refused "quillmark: needs a terminal (TERM=qm-no-cup cannot place the cursor)"
run_in_pane unknown "" qm-unknown-type
expect_refused "quillmark: needs a terminal (TERM=qm-unknown-type is not in the terminfo database)"

# Both elsewhere, and no controlling terminal at all (a new session): input is named first.
rm -f "$WORK"/*
setsid -w "$BIN" </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" = 1 ] || fail "no terminal: exit status $status, not 1"
[ "$(cat "$WORK/err")" = "quillmark: needs a terminal (standard input is not one)" ] ||
  fail "no terminal: stderr is \"$(cat "$WORK/err")\""
[ -s "$WORK/out" ] && fail "no terminal: the program wrote to its output"

e2e_end
