# Bash completion for Quillmark's programs: quillmark, quillmark-catalogue, quillmark-label,
# quillmark-render, quillmark-library and the helpers quillmark-spool, quillmark-unpack and
# quillmark-dfxml. A tool's options, which of them take a value and what the value is called,
# and a tool's commands are read from its own --help (which its options table writes), so
# that a new option or command is completed without a line here.
# Installed once, under quillmark, with a link to it under each other program's name, so that
# bash-completion loads it when any of them is first completed. It needs no shell option of
# the user's (extglob among them) and none of bash-completion's functions.

# The sheet templates the user's folder and the shipped one hold, by name.
_quillmark_sheets() {
  local folder names=()
  for folder in "${XDG_DATA_HOME:-$HOME/.local/share}/quillmark/sheets" \
    "$(dirname "$(command -v quillmark-render 2>/dev/null || echo /usr/bin/x)")/../share/quillmark/sheets"; do
    [ -d "$folder" ] || continue
    for name in "$folder"/*.sheet; do
      [ -e "$name" ] && names+=("$(basename "$name" .sheet)")
    done
  done
  printf '%s\n' "${names[@]}"
}

# The option whose value is being typed: the word before, or the one before "=" in
# --stock=3, which bash completes as the three words --stock, = and 3.
_quillmark_option() {
  if [ "$COMP_CWORD" -ge 2 ] && [ "${COMP_WORDS[COMP_CWORD-1]}" = "=" ]; then
    echo "${COMP_WORDS[COMP_CWORD-2]}"
  else
    echo "${COMP_WORDS[COMP_CWORD-1]}"
  fi
}

_quillmark_words() {  # COMPREPLY from the words that start like the current one
  mapfile -t COMPREPLY < <(compgen -W "$1" -- "${COMP_WORDS[COMP_CWORD]}")
}

# COMPREPLY from the directories and the files: those matching any of the patterns given
# (plain globs, as *.pdf), or all files without one. Shown as file names (a slash after a
# directory, blanks quoted) where bash is completing.
_quillmark_files() {
  local current=${COMP_WORDS[COMP_CWORD]} pattern
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$current")
  if [ "$#" -eq 0 ]; then
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$current")
  fi
  for pattern in "$@"; do
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -X "!$pattern" -- "$current")
  done
}

# The configuration names the program can start on: those of QM4 where it is set; otherwise
# those of the working directory, where the program loads a name it holds, and of the user's
# configuration folder, where it loads the others.
_quillmark_configurations() {
  local folders=("${QM4:-}") folder name
  [ -n "${QM4:-}" ] || folders=(. "${XDG_CONFIG_HOME:-$HOME/.config}/quillmark")
  for folder in "${folders[@]}"; do
    for name in "$folder"/*.[Cc][Ff][Gg]; do
      [ -f "$name" ] && printf '%s\n' "${name##*/}"
    done
  done | sort -u
}

# The program being completed, as bash would run it (a leading ~ is the home folder).
_quillmark_program() {
  echo "${COMP_WORDS[0]/#\~/$HOME}"
}

# The options the --help of PROGRAM [COMMAND] lists, a line each: the long name, then the
# short one and the name of the value where it has them ("--output -o FILE", "--stock - N",
# "--record").
_quillmark_options() {
  "$@" --help 2>/dev/null </dev/null |
    sed -nE 's/^  (-([a-zA-Z]), |    )(--[a-z][a-z0-9-]*)(=([^ ]+))?  .*/\3 -\2 \5/p'
}

# The commands a program of commands lists in its usage lines ("  PROGRAM COMMAND ...").
_quillmark_commands() {
  local program=$1 name
  name=$(basename "$program")
  "$program" --help 2>/dev/null </dev/null | sed -nE "s/^  $name ([a-z]+)( .*)?\$/\1/p"
}

# Completes the word being typed after the words up to index `first` (the program, and for a
# program of commands its command): one of the options of OPTIONS (as _quillmark_options gives
# them), the value of the option before, or else an operand, by calling OPERANDS. A value is
# completed by VALUES when it knows the option (it returns 0 then), else by the name --help
# gives it: a list of words ("9|24"), a file (FILE, TARGET), a folder (DIR); any other is
# typed, and nothing is offered.
_quillmark_complete() {  # OPTIONS VALUES OPERANDS
  local options=$1 values=$2 operands=$3 previous long short value
  previous=$(_quillmark_option)
  while read -r long short value; do
    [ -n "$value" ] && { [ "$previous" = "$long" ] || [ "$previous" = "$short" ]; } &&
      [ "$previous" != - ] || continue
    "$values" "$long" && return
    case $value in
      *"|"*) _quillmark_words "${value//|/ }" ;;
      FILE | TARGET) _quillmark_files ;;
      DIR) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "${COMP_WORDS[COMP_CWORD]}") ;;
      *) COMPREPLY=() ;;
    esac
    return
  done <<<"$options"
  if [[ ${COMP_WORDS[COMP_CWORD]} == -* ]]; then
    _quillmark_words "$(printf '%s\n' "$options" | cut -d' ' -f1)"
  else
    "$operands"
  fi
}

_quillmark_no_values() { return 1; }
_quillmark_no_operands() { COMPREPLY=(); }

# The values every tool that prints labels completes the same way.
_quillmark_label_values() {
  case $1 in
    --output) _quillmark_files '*.pdf' '*.png' ;;
    --stock) _quillmark_words "1 2 3 4 5 6" ;;
    --format) _quillmark_words "1 2 3 4" ;;
    --sheet | --check-sheet) _quillmark_words "$(_quillmark_sheets)" ;;
    --paper) _quillmark_words "letter a4 continuous" ;;
    --type) _quillmark_words "application/vnd.cups-raw application/pdf image/png" ;;
    *) return 1 ;;
  esac
}

_quillmark_disks() {  # the drives by letter and colon, and the disks by path
  _quillmark_files
  mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "$(printf '%s: ' {A..Z})" -- "${COMP_WORDS[COMP_CWORD]}")
}

_quillmark_streams() {
  _quillmark_files '*.PRN' '*.prn'
}

_quillmark() {
  if [ "$COMP_CWORD" -ne 1 ]; then COMPREPLY=(); return; fi
  _quillmark_words "--help --version CONFIG $(_quillmark_configurations)"
}

# A tool without commands: its options, and DISK operands or those OPERANDS completes.
_quillmark_tool() {
  local operands=${1:-_quillmark_disks}
  _quillmark_complete "$(_quillmark_options "$(_quillmark_program)")" _quillmark_label_values "$operands"
}

_quillmark_render() {
  _quillmark_tool _quillmark_streams
}

# A tool of commands: the command first, then the command's own options; `add` takes disks.
_quillmark_of_commands() {
  local program
  program=$(_quillmark_program)
  if [ "$COMP_CWORD" -eq 1 ]; then
    _quillmark_words "$(_quillmark_commands "$program") --help --version"
    return
  fi
  local operands=_quillmark_no_operands
  [ "${COMP_WORDS[1]}" = add ] && operands=_quillmark_disks
  _quillmark_complete "$(_quillmark_options "$program" "${COMP_WORDS[1]}")" _quillmark_label_values "$operands"
}

_quillmark_unpack() {  # reads standard input, takes no operand
  _quillmark_complete "$(_quillmark_options "$(_quillmark_program)")" _quillmark_no_values _quillmark_no_operands
}

complete -F _quillmark quillmark
complete -F _quillmark_tool quillmark-catalogue
complete -F _quillmark_tool quillmark-label
complete -F _quillmark_tool quillmark-dfxml
complete -F _quillmark_render quillmark-render
complete -F _quillmark_of_commands quillmark-library
complete -F _quillmark_of_commands quillmark-spool
complete -F _quillmark_unpack quillmark-unpack
