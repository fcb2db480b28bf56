#!/bin/sh
# Each manual page says all that its program's --help says: every option --help names (each
# command and its --help too, for a program of commands) and every environment variable is on the
# page; quillmark(1) names every environment variable the programs read, and its SEE ALSO
# every other program. The options come from the help text itself, so an option added to a
# program and not to its page fails here.
#   man_pages.sh MAN_FOLDER SOURCE_FOLDER PROGRAM...
set -u
pages=$1 sources=$2
shift 2
status=0
problem() {
  echo "$1"
  status=1
}

# The page as plain words: fonts, escapes and requests taken out, \- as -.
page_text() {
  sed -e 's/\\f[A-Z]//g; s/\\f(..//g; s/\\-/-/g; s/\\(..//g; s/\\&//g; s/^\.[A-Z]* *//' "$1"
}

# The options (--name, -x) and variables (QM4...) that a help text names, one a line.
named_in() {
  grep -oE '(^|[^A-Za-z0-9-])(--[a-z][a-z0-9-]*|-[a-zA-Z])([^A-Za-z0-9-]|$)|\$?\bQM4[A-Z0-9_]*' |
    sed -E 's/^[^A-Za-z0-9$-]//; s/[^A-Za-z0-9_]$//; s/^\$//' | sort -u
}

# Whether `text` holds `word` as a word of its own (not inside a longer option).
holds() {
  printf '%s\n' "$1" | grep -qE -- "(^|[^A-Za-z0-9_-])$2([^A-Za-z0-9_-]|\$)"
}

for program in "$@"; do
  name=$(basename "$program")
  page=$pages/$name.1
  [ -f "$page" ] || { problem "$name: no page"; continue; }
  text=$(page_text "$page")
  help=$("$program" --help) || problem "$name --help: status $?"
  # A program whose commands each take --help (it says so) lists them as "NAME COMMAND ..."
  # usage lines: their help counts too. No other program is run with a command: it might act.
  if printf '%s\n' "$help" | grep -q 'command takes --help'; then
    for command in $(printf '%s\n' "$help" | sed -nE "s/^ *(usage: *)?$name ([a-z]+)( .*)?$/\2/p"); do
      holds "$text" "$command" || problem "$name(1) lacks the command $command"
      help="$help
$("$program" "$command" --help 2>&1 </dev/null)"
    done
  fi
  for word in $(printf '%s\n' "$help" | named_in); do
    holds "$text" "$word" || problem "$name(1) lacks $word, which $name --help names"
  done
done

main=$(page_text "$pages/quillmark.1")
for variable in $(grep -rhoE '"QM4_[A-Z0-9_]+' "$sources" | tr -d '"' | sort -u); do
  holds "$main" "$variable" || problem "quillmark(1) lacks $variable, which the programs read"
done
also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$pages/quillmark.1" | page_text /dev/stdin)
for program in "$@"; do
  name=$(basename "$program")
  [ "$name" = quillmark ] || holds "$also" "$name" || problem "quillmark(1): SEE ALSO lacks $name"
done
exit $status
