#!/bin/bash
# The conventions of a Linux program: --help and --version on every binary, and a
# configuration home found wherever the program is typed when QM4 does not name one.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin conventions

# 1. --help and --version: usage or the version on standard output, status 0, nothing on
#    standard error; the version is the package's.
version=$(sed -n '1s/^quillmark (\([^)]*\)).*/\1/p' "$QM_SOURCE_DIR/debian/changelog")
for path in "$QM_BIN_DIR"/quillmark{,-catalogue,-label,-render,-library} "$QM_HELPER_DIR/quillmark-spool"; do
  program=$(basename "$path")
  out=$("$path" --version 2>"$WORK/err") || fail "$program --version: status $?"
  [ "$out" = "$program $version" ] || fail "$program --version: '$out', not '$program $version'"
  out=$("$path" --help 2>>"$WORK/err") || fail "$program --help: status $?"
  grep -q '^usage:' <<<"$out" && grep -q "$program" <<<"$out" || fail "$program --help: $out"
  [ -s "$WORK/err" ] && fail "$program: wrote on standard error: $(cat "$WORK/err")"
done

# 1a. Every tool, and every command of a tool of commands, reads its command line the same
#     way: -h is --help, and an unknown option is said with a pointer to --help, status 2.
refuses_unknown() {  # PROGRAM [COMMAND]: PROGRAM [COMMAND] --zap
  local program=$1 name
  name=$(basename "$program")
  "$@" --zap </dev/null >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" = 2 ] && [ ! -s "$WORK/out" ] &&
    [ "$(cat "$WORK/err")" = "$name: unknown option --zap
Try '$name --help' for more information." ] ||
    fail "${*#"$program"} --zap of $name: status $status, $(cat "$WORK/out" "$WORK/err")"
}
for path in "$QM_BIN_DIR"/quillmark-{catalogue,label,render,library} \
  "$QM_HELPER_DIR"/quillmark-{spool,unpack,dfxml}; do
  program=$(basename "$path")
  [ "$("$path" -h)" = "$("$path" --help)" ] || fail "$program: -h is not --help"
  refuses_unknown "$path"
  "$path" --help | grep -q '^Each command takes --help' || continue
  for command in $("$path" --help | sed -nE "s/^  $program ([a-z]+).*/\1/p"); do
    out=$("$path" "$command" -h </dev/null) || fail "$program $command -h: status $?"
    [ "$out" = "$("$path" "$command" --help </dev/null)" ] || fail "$program $command: -h is not --help"
    grep -q "^usage: $program $command" <<<"$out" || fail "$program $command --help: $out"
    refuses_unknown "$path" "$command"
  done
done

# 2. Typed in a directory without configurations, QM4 unset: the user's configuration folder
#    is made, given the bundled configurations, and the program starts on them.
away=$FIXTURES/elsewhere
mkdir -p "$away"
BIN_PREFIX="env -u QM4 -C $away XDG_CONFIG_HOME=$FIXTURES/config"
start anywhere 80 25
expect_screen "Read Drive A"
[ -f "$FIXTURES/config/quillmark/QUILMARK.CFG" ] || fail "anywhere: the folder was not seeded"
cmp -s "$FIXTURES/config/quillmark/QUILMARK.CFG" "$QM_SOURCE_DIR/demo/home/QUILMARK.CFG" ||
  fail "anywhere: the seeded configuration is not the bundled one"
for folder in "$FIXTURES/config" "$FIXTURES/config/quillmark"; do
  [ "$(stat -c %a "$folder")" = 700 ] || fail "anywhere: $folder is $(stat -c %a "$folder"), not 700"
done
quit_program

# 3. A configuration the user changed stays as it is when the program starts again.
printf 'mine\n' >"$FIXTURES/config/quillmark/DRIVEB.CFG"
start again 80 25
expect_screen "Read Drive A"
[ "$(cat "$FIXTURES/config/quillmark/DRIVEB.CFG")" = mine ] || fail "again: DRIVEB.CFG overwritten"
quit_program

# 4. A working directory that holds the configuration is the home, as before: no folder made.
rm -rf "$FIXTURES/config"
cp "$HOMEDIR/QUILMARK.CFG" "$away/"
start here 80 25
expect_screen "Read Drive A"
[ -e "$FIXTURES/config" ] && fail "here: a configuration folder was made"
quit_program
BIN_PREFIX=

# 5. A configuration home in a deep folder (a QM4 of some 200 characters): found, read, and
#    a configuration saved there from the editor lands beside the one read.
deep=$FIXTURES/$(printf 'a-rather-long-folder-name-%d/' 1 2 3 4 5 6 7)home
mkdir -p "$deep"
cp "$HOMEDIR/QUILMARK.CFG" "$deep/"
start deep 80 25 "QM4='$deep'"
expect_screen "QUILMARK.CFG"
shows "does not exist" && fail "deep: the home was not found:"$'\n'"$(screen)"
keys_then "Save as Configuration Filename:" L 2 $(printf 'Enter %.0s' $(seq 16))
tm send-keys -t deep Home C-d DEEPER Enter
expect_screen "DEEPER.CFG"
[ -f "$deep/DEEPER.CFG" ] || fail "deep: DEEPER.CFG not saved in the home: $(ls "$deep")"
quit_program

e2e_end
