#!/bin/bash
# The real program on terminals that are not the usual one: a locale that is not UTF-8 gets
# the lines in the terminal's line-drawing set where its terminfo entry has one and in ASCII
# where it has none, and NO_COLOR gets the screens in the terminal's own colours.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin terminal_styles

# The pane as it shows, the cells in the line-drawing set (between the SO and SI that
# capture-pane puts around them) as the shapes they draw, colours left out.
drawn_screen() {
  tm capture-pane -p -e -t "$CASE" | perl -CSD -Mutf8 -0777 -pe '
    s/\e\[[0-9;]*m//g;
    s{\x0e([^\x0f]*)\x0f?}{ (my $s = $1) =~ tr/lkmjtuvwqxn/┌┐└┘├┤┴┬─│┼/; $s }ge'
}
top_row="┌─┤ Quillmark v4.8 ├$(printf '─%.0s' $(seq 59))┐"

# A terminfo directory of our own: xterm without its line-drawing set.
TERMINFO_DIR=$FIXTURES/terminfo
mkdir -p "$TERMINFO_DIR"
printf 'qm-no-acs|xterm without line drawing,\n\tacsc@, smacs@, rmacs@, use=xterm-256color,\n' \
  >"$FIXTURES/qm.src"
tic -x -o "$TERMINFO_DIR" "$FIXTURES/qm.src" || fail "tic could not compile the entry"

# 1. LANG=C on terminals with a line-drawing set, switched by ESC ( 0 (xterm) or by SO and SI
#    (screen, vt100): every frame line and corner drawn as a line, no byte outside ASCII.
BIN_PREFIX="env -u LC_ALL LANG=C"
for terminal in xterm-256color screen vt100; do
  start "lines-$terminal" 80 25 "TERM=$terminal"
  expect_screen QUILMARK.CFG
  drawn=$(drawn_screen)
  [ "$(sed -n 1p <<<"$drawn")" = "$top_row" ] ||
    fail "$terminal: row 1 is \"$(sed -n 1p <<<"$drawn")\""
  [[ $(sed -n 14p <<<"$drawn") == "  │   Volume:"*"│" ]] ||
    fail "$terminal: row 14 is \"$(sed -n 14p <<<"$drawn")\""
  LC_ALL=C grep -q $'[\x80-\xff]' <<<"$(tm capture-pane -p -e -t "$CASE")" &&
    fail "$terminal: a byte that is not ASCII"
  quit_program
done

# 2. LANG=C on a terminal without one: ASCII, the texts as they are.
start ascii 80 25 "TERM=qm-no-acs TERMINFO='$TERMINFO_DIR'"
expect_screen QUILMARK.CFG
row 1 | grep -q '^+=+ Quillmark v4.8 +=*+$' || fail "ascii: row 1 is \"$(row 1)\""
LC_ALL=C grep -q $'[\x80-\xff\x0e]' <<<"$(tm capture-pane -p -e -t ascii)" &&
  fail "ascii: a byte that is not ASCII, or the line-drawing set:"$'\n'"$(screen)"
quit_program

# The text of row N that the pane shows in reverse video, blanks around it taken off.
reversed() {
  tm capture-pane -p -e -t "$CASE" | sed -n "$1p" | perl -CSD -ne '
    my ($on, $text) = (0, "");
    while (/\G(?:\e\[([0-9;]*)m|(.))/gs) {
      if (defined $1) {
        for (length $1 ? split(/;/, $1) : 0) { $on = 1 if $_ == 7; $on = 0 if $_ == 0 || $_ == 27 }
      } elsif ($on) { $text .= $2 }
    }
    $text =~ s/^\s+|\s+$//g;
    print $text'
}
reversed_is() { [ "$(reversed "$1")" = "$2" ]; }
expect_reversed() {
  eventually reversed_is "$1" "$2" ||
    fail "$CASE: row $1 shows \"$(reversed "$1")\" in reverse video, not \"$2\""
}

# 3. NO_COLOR: no colour at all; the menu bar's highlighted title and item in reverse video,
#    and nothing else of their rows.
BIN_PREFIX="env NO_COLOR=1"
start plain 80 25
expect_screen QUILMARK.CFG
colours=$(tm capture-pane -p -e -t plain)
grep -qE $'\e\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7])m' <<<"$colours" && fail "plain: colours sent"
expect_reversed 2 "R)ead"
expect_reversed 5 "1. Read Drive A"
tm send-keys -t plain Right Down
expect_reversed 2 "C)omments"
expect_reversed 6 "2. Enter Disk Comments"
expect_reversed 5 ""
quit_program
BIN_PREFIX=

e2e_end
