#!/bin/bash
# Shell to DOS with the real binary and real shells: a command processor that is not there,
# a command line of 127 characters, and EXIT typed to the user's own interactive shell.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin shell_to_dos

IMAGE=$FIXTURES/disk.img
make_image "$IMAGE" SHELLDISK
add_file "$IMAGE" README.TXT 5 "1994-01-01 10:00"
OK_BOX="║ OK ║"

# 1. SHELL names no program, after a disk has been read: the OK box follows and the program
#    goes on (it used to end with its error report).
start missing 80 25 "QM4_A='$IMAGE' SHELL=/nonexistent/sh"
expect_screen QUILMARK.CFG
keys_then "SHELLDISK" R 1
keys_then "Command to Execute:" Q 2
tm send-keys -t missing "echo hi" Enter
expect_screen "$OK_BOX"
shows "Error" && fail "missing: the error report:"$'\n'"$(screen)"
keys_then "Quit program / Shell to DOS" x
expect_screen SHELLDISK
quit_program

# 2. A command of 127 characters runs whole, its end shown on the row; a character more is
#    refused (it used to stop at the screen's edge and run what fitted).
command="echo $(printf 'x%.0s' $(seq 114)) | wc -c"
[ ${#command} = 127 ] || fail "long: the command is ${#command} characters"
start long 80 25
expect_screen QUILMARK.CFG
keys_then "Command to Execute:" Q 2
tm send-keys -t long -l "$command"
tm send-keys -t long -l Z
expect_screen "xxxxxxxxxx | wc -c"
tm send-keys -t long Enter
expect_row 2 115
expect_screen "$OK_BOX"
keys_then "Quit program / Shell to DOS" x
quit_program

# 3. EXIT and Exit, as the screens ask, end the user's own interactive shell, which has read
#    the user's start-up file; the file is left as it was.
USERHOME=$FIXTURES/user
mkdir -p "$USERHOME"
printf "PS1='bash-prompt> '\n" >"$USERHOME/.bashrc"
printf "PS1='dash-prompt> '\n" >"$USERHOME/.shinit"
cp "$USERHOME/.bashrc" "$USERHOME/.shinit" "$FIXTURES/"
for shell in bash dash; do
  for word in EXIT Exit; do
    start "$shell-$word" 80 25 "SHELL=/bin/$shell HOME='$USERHOME' ENV='$USERHOME/.shinit'"
    expect_screen QUILMARK.CFG
    keys_then "Command to Execute:" Q 2
    keys_then "$shell-prompt>" Enter
    tm send-keys -t "$CASE" "$word" Enter
    expect_screen "$OK_BOX"
    keys_then "Quit program / Shell to DOS" x
    quit_program
  done
done
cmp -s "$USERHOME/.bashrc" "$FIXTURES/.bashrc" || fail "the user's .bashrc was changed"
cmp -s "$USERHOME/.shinit" "$FIXTURES/.shinit" || fail "the user's ENV file was changed"

e2e_end
