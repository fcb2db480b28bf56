# Bash completion for Quillmark's programs: quillmark, quillmark-catalogue, quillmark-label,
# quillmark-render, quillmark-library and the helpers quillmark-spool and quillmark-unpack.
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

_quillmark() {
  if [ "$COMP_CWORD" -ne 1 ]; then COMPREPLY=(); return; fi
  _quillmark_words "--help --version CONFIG $(_quillmark_configurations)"
}

_quillmark_catalogue() {  # options, the drives by letter and colon, and the disks by path
  if [[ ${COMP_WORDS[COMP_CWORD]} == -* ]]; then
    _quillmark_words "--help --version --json --csv --full"
    return
  fi
  _quillmark_files
  mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "$(printf '%s: ' {A..Z})" -- "${COMP_WORDS[COMP_CWORD]}")
}

_quillmark_label() {
  local previous
  previous=$(_quillmark_option)
  case $previous in
    --config | --comments | --port) _quillmark_files; return ;;
    -o | --output) _quillmark_files '*.pdf' '*.png'; return ;;
    --stock) _quillmark_words "1 2 3 4 5 6"; return ;;
    --format) _quillmark_words "1 2 3 4"; return ;;
    --sheet) _quillmark_words "$(_quillmark_sheets)"; return ;;
    --copies | --volume | --comment | --exclude | --printer) COMPREPLY=(); return ;;
  esac
  if [[ ${COMP_WORDS[COMP_CWORD]} == -* ]]; then
    _quillmark_words "--help --version --config --stock --format --copies --volume --comment --comments --exclude --port --wait --no-wait -o --output --sheet --printer --record"
  else
    _quillmark_catalogue
  fi
}

_quillmark_render() {
  local previous
  previous=$(_quillmark_option)
  case $previous in
    -o | --output) _quillmark_files '*.pdf' '*.png'; return ;;
    --pins) _quillmark_words "9 24"; return ;;
    --paper) _quillmark_words "letter a4 continuous"; return ;;
    --stock) _quillmark_words "1 2 3 4 5 6"; return ;;
    --sheet) _quillmark_words "$(_quillmark_sheets)"; return ;;
    --templates) _quillmark_files; return ;;
    --margin | --dpi | --start | --offset | --scale | --rotation | --printer | --calibrate) COMPREPLY=(); return ;;
  esac
  if [[ ${COMP_WORDS[COMP_CWORD]} == -* ]]; then
    _quillmark_words "--help --version -o --output --pins --paper --margin --dpi --stock --sheet --start --offset --scale --rotation --printer --alignment --calibrate --templates --list-sheets --check-sheet"
  else
    _quillmark_files '*.PRN' '*.prn'
  fi
}

_quillmark_library() {
  if [ "$COMP_CWORD" -eq 1 ]; then
    _quillmark_words "list show search export print forget --help --version"
    return
  fi
  local previous
  previous=$(_quillmark_option)
  case $previous in
    -o | --output | --config) _quillmark_files; return ;;
    --stock) _quillmark_words "1 2 3 4 5 6"; return ;;
    --format) _quillmark_words "1 2 3 4"; return ;;
  esac
  case ${COMP_WORDS[1]} in
    export) _quillmark_words "--csv --json -o --output --help" ;;
    print) _quillmark_words "--stock --format --copies --config --port --partial --wait --no-wait --help" ;;
    *) _quillmark_words "--help" ;;
  esac
}

_quillmark_spool() {
  if [ "$COMP_CWORD" -eq 1 ]; then
    _quillmark_words "status print jobs --help --version"
    return
  fi
  case $(_quillmark_option) in
    --type) _quillmark_words "application/vnd.cups-raw application/pdf image/png"; return ;;
    --title | --option) return ;;
  esac
  case ${COMP_WORDS[1]} in
    print) _quillmark_words "--title --type --option" ;;
  esac
}

_quillmark_unpack() {  # reads standard input, takes no word but these
  _quillmark_words "--help --version"
}

complete -F _quillmark quillmark
complete -F _quillmark_catalogue quillmark-catalogue
complete -F _quillmark_label quillmark-label
complete -F _quillmark_render quillmark-render
complete -F _quillmark_library quillmark-library
complete -F _quillmark_spool quillmark-spool
complete -F _quillmark_unpack quillmark-unpack
