#!/bin/bash
# The README's front page works as written: its set-up block is the two commands `make run`
# and `make test`, each doing what the page says (make -n shows their recipes, so make test
# does not run itself); then, in a fresh copy of the checkout over this build, the demo as
# `make run` starts it, the seven steps of the page, and the page's render command, whose PDF
# holds the labels printed.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin readme_commands

README=$QM_SOURCE_DIR/README.md
# The commands of the README's first ```sh block whose commands start with WORD, comments and
# blank lines taken off.
block() {
  awk -v word="$1" '/^```sh$/ { n++; inside = 1; next } /^```$/ { inside = 0; next }
    inside { sub(/ *#.*/, ""); if ($0 != "") { text[n] = text[n] $0 "\n"; if (index($0, word) == 1 && !found) found = n } }
    END { if (found) printf "%s", text[found] }' "$README"
}

# 1. The set-up block, and what each command does.
[ "$(block make)" = $'make run\nmake test' ] || fail "the set-up block is: $(block make)"
recipe() { make -n -s -C "$QM_SOURCE_DIR" BUILD=build "$1" 2>&1; }
run_recipe=$(recipe run)
[ "$(tail -1 <<<"$run_recipe")" = "bash demo/run-demo.sh build" ] ||
  fail "make run does not end by starting the demo: $run_recipe"
grep -q '^cmake --build build' <<<"$run_recipe" || fail "make run does not build: $run_recipe"
test_recipe=$(recipe test)
grep -q '^ctest --test-dir build' <<<"$test_recipe" || fail "make test runs no tests: $test_recipe"

# 2. A checkout as a newcomer has it after `make run` has built: the tracked demo, and this
#    build's programs where the build puts them.
CHECKOUT=$FIXTURES/checkout
mkdir -p "$CHECKOUT/build"
cp -r "$QM_SOURCE_DIR/demo" "$CHECKOUT/demo"
for folder in src share libexec; do ln -s "$QM_BIN_DIR/../$folder" "$CHECKOUT/build/$folder"; done

# The demo started as make run starts it, in the checkout, with nothing of the tests' own
# environment: the printer is the demo's file.
BIN=build
BIN_PREFIX="env -u QM4 -u QM4_LPT1 -u QM4_A -u QM4_B -C '$CHECKOUT' $FIXED_CLOCK bash demo/run-demo.sh"
start demo 80 25
need() { wait_for "$1" || { fail "waited in vain for \"$1\":"$'\n'"$(screen)"; e2e_end; }; }
keys() { tm send-keys -t "$CASE" "$@"; }
type_text() { tm send-keys -t "$CASE" -l -- "$1"; }

# 3. The seven steps of the front page.
need "1. Read Drive A"
keys Enter                                   # 1. Read
need "Selected: 16"
keys c 2                                     # 2. Comment the disk
need "Comment # 1:►"
type_text "^Newcomer's first disk"
keys Enter Enter Enter Enter Enter
need "Comment # 1: "
keys c 1                                     # 3. Comment the files
need "AUTOEXEC.BAT  "
type_text "Starts the machine"
keys Enter
need "BUDGET.WK1  "
type_text "*"
keys Enter
need "Selected: 16"
keys r 3                                     # 4. Leave files off
need "Selects Files to be Excluded"
keys Down Space Enter                         #    (BUDGET.WK1)
need "Selected: 15"
keys f 4 s 3                                 # 5. Layout and stock
need "Label Size: 2 3/4 x 2 3/4"
keys r 2                                     # 6. Print
eventually test -s "$CHECKOUT/build/demo/LPT1.PRN" || fail "nothing printed to build/demo/LPT1.PRN"
need "1. Read Drive A"
keys q 1                                     # 7. Quit, and make the PDF
eventually gone || fail "the demo did not end"

render=$(block build/src/quillmark-render)
[ -n "$render" ] && [ "$(wc -l <<<"$render")" = 1 ] || fail "no render block of one command: $render"
(cd "$CHECKOUT" && bash -c "$render") || fail "the render command failed: $render"
text=$(pdftotext "$CHECKOUT/labels.pdf" - 2>&1)
for words in "SAMPLE DISK" "Newcomer's first disk" "Starts the machine"; do
  grep -qF "$words" <<<"$text" || fail "labels.pdf lacks '$words':"$'\n'"$text"
done
grep -qF "BUDGET.WK1" <<<"$text" && fail "labels.pdf holds BUDGET.WK1, which was left off"

e2e_end
