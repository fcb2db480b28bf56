#!/bin/bash
# The bash completion of the programs: options, subcommands, values and files, as a user's
# shell offers them after Tab, in a shell with no option of the user's set (extglob off), and
# as installed, loaded by bash-completion on the first Tab. Every option of every tool's
# options table (as its --help lists it), and of each command's, is offered, and after one
# that takes a value no option is.
set -u
source "$(dirname "$0")/lib.bash"
e2e_begin completion
shopt -u extglob
source "$QM_SOURCE_DIR/completions/quillmark.bash"
# The programs are run as a user's shell finds them.
export PATH=$QM_BIN_DIR:$QM_HELPER_DIR:$PATH

# The words completion offers for a command line whose last word is being typed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  local function
  function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\) .*/\1/')
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

expect_offered() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  [ "$got" = "$want" ] || fail "after '$*': '$got', not '$want'"
}

cd "$FIXTURES" || exit 1
touch LPT1.PRN notes.txt labels.pdf preview.png
mkdir -p home sheets/quillmark/sheets "$WORK/config/quillmark"
touch home/QUILMARK.CFG home/SLEEVE.CFG sheets/quillmark/sheets/my-sheet.sheet
touch "$WORK/config/quillmark/QUILMARK.CFG" "$WORK/config/quillmark/MINE.CFG"

QM4=$FIXTURES/home expect_offered "--help --version" quillmark --
QM4=$FIXTURES/home expect_offered "--help --version CONFIG QUILMARK.CFG SLEEVE.CFG" quillmark ""
QM4=$FIXTURES/home expect_offered "SLEEVE.CFG" quillmark S
# Without QM4: the names of the working directory and of the user's configuration folder.
(
  unset QM4
  cd home && XDG_CONFIG_HOME=$WORK/config \
    expect_offered "--help --version CONFIG MINE.CFG QUILMARK.CFG SLEEVE.CFG" quillmark ""
)
expect_offered "B:" quillmark-catalogue B
expect_offered "labels.pdf" quillmark-catalogue l
expect_offered "--csv" quillmark-catalogue --c
expect_offered "labels.pdf" quillmark-label --stock 3 -o l
expect_offered "--comment --comments --config --copies" quillmark-label --co
expect_offered "home" quillmark-label --comments hom
expect_offered "3" quillmark-label --stock = 3
expect_offered "1 2 3 4" quillmark-label disk.img --format = ""
expect_offered "labels.pdf" quillmark-label --output = l
expect_offered "--output" quillmark-label --ou
expect_offered "LPT1.PRN home sheets" quillmark-render ""
expect_offered "labels.pdf" quillmark-render LPT1.PRN -o l
expect_offered "home labels.pdf preview.png sheets" quillmark-render LPT1.PRN -o ""
expect_offered "a4" quillmark-render LPT1.PRN --paper a
expect_offered "a4" quillmark-render LPT1.PRN --paper = a
expect_offered "--scale --sheet --skip-blank --start --stock" quillmark-render LPT1.PRN --s
XDG_DATA_HOME=$FIXTURES/sheets expect_offered "my-sheet" quillmark-render LPT1.PRN --sheet my
expect_offered "search serve set show" quillmark-library s
expect_offered "--csv" quillmark-library export --c
expect_offered "--config --copies" quillmark-library print 3 --co
expect_offered "print" quillmark-spool pr
expect_offered "--title --type" quillmark-spool print q --t
expect_offered "application/pdf" quillmark-spool print --type application/p
expect_offered "application/pdf" quillmark-spool print --type = application/p
expect_offered "--help --version add duplicates events export forget list print search serve set show verify" \
  quillmark-library ""
expect_offered "labels.pdf" quillmark-library add l
expect_offered "home sheets" quillmark-render --templates ""
expect_offered "24" quillmark-render --pins 2
expect_offered "png" quillmark-render --port pn

# Against each options table, as --help lists it: every option offered after "-", and after
# an option that takes a value, "-" is the start of that value, no option.
command_lines() {  # each tool, and each command of a tool of commands
  local tool
  printf '%s\n' quillmark-{catalogue,label,render,dfxml,unpack}
  for tool in quillmark-library quillmark-spool; do
    "$tool" --help | sed -nE "s/^  $tool ([a-z]+).*/$tool \\1/p"
  done
}
while read -ra words; do
  program=${words[*]}
  help=$("${words[@]}" --help) || fail "$program --help: status $?"
  listed=$(sed -nE 's/^  (-[a-zA-Z], |    )(--[a-z][a-z0-9-]*).*/\2/p' <<<"$help" | sort | tr '\n' ' ')
  expect_offered "${listed% }" "${words[@]}" -
  for option in $(sed -nE 's/^  (-[a-zA-Z], |    )(--[a-z][a-z0-9-]*)=.*/\2/p' <<<"$help"); do
    got=$(offered "${words[@]}" "$option" -)
    [[ " $got" == *" --"* ]] && fail "after '$program $option -': '$got'"
  done
done < <(command_lines)

# As installed: one file under quillmark and a link under each other name, which
# bash-completion finds and loads on the first Tab after any of the programs.
cmake --install "$QM_BIN_DIR/.." --prefix "$WORK/usr" >/dev/null || fail "cmake --install"
completions=$WORK/usr/share/bash-completion/completions
for program in catalogue label render library spool unpack dfxml; do
  [ "$(readlink "$completions/quillmark-$program")" = quillmark ] ||
    fail "quillmark-$program: $(ls -l "$completions/quillmark-$program")"
done
loaded=$(XDG_DATA_DIRS=$WORK/usr/share bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion quillmark-render || exit 1
  COMP_WORDS=(quillmark-render LPT1.PRN -o ""); COMP_CWORD=3
  _quillmark_render && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "') ||
  fail "bash-completion did not load the completion of quillmark-render"
[ "$loaded" = "home labels.pdf preview.png sheets " ] || fail "with bash-completion: '$loaded'"

e2e_end
