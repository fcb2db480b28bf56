#!/bin/bash
# The demo (make run) keeps everything it makes under its own build folder: the disks it
# reads go into a library there, never into the disk library of the user who tries it.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin demo_library

# A build folder of the demo's own, holding the binaries of this build.
DEMO_BUILD=$FIXTURES/build
mkdir -p "$DEMO_BUILD"
ln -s "$QM_BIN_DIR" "$DEMO_BUILD/src"
USER_HOME=$FIXTURES/user
mkdir -p "$USER_HOME"

BIN=$QM_SOURCE_DIR/demo/run-demo.sh
# The user's own library, named as a user may name it in a profile.
BIN_PREFIX="env -u QM4 -u QM4_LPT1 -u XDG_DATA_HOME -C $FIXTURES HOME=$USER_HOME QM4_LIBRARY=$USER_HOME/.local/share/quillmark/library.sqlite bash"
start demo 80 25
expect_screen QUILMARK.CFG
keys_then "SAMPLE" R 1
quit_program
BIN_PREFIX=

[ -e "$USER_HOME/.local/share/quillmark" ] &&
  fail "demo: wrote into the user's library: $(ls -R "$USER_HOME/.local/share/quillmark")"
listed=$(QM4_LIBRARY=$DEMO_BUILD/demo/library.sqlite "$QM_BIN_DIR/quillmark-library" list 2>&1)
grep -q "SAMPLE DISK" <<<"$listed" || fail "demo: the demo's library holds no read: $listed"
shows "quillmark-library list" || fail "demo: the demo does not say where its library is: $(screen)"

e2e_end
