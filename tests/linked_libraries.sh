#!/bin/sh
# linked_libraries.sh BINARY RULES [BINARY RULES ...]: checks what each binary loads at exec,
# as ldd lists it. RULES is a list of words: LIB, a library the binary must load (which shows
# that the check sees it where it is), or !LIB, one it must never load. LIB is the library's
# file name up to ".so" (libcairo, libdsk).
status=0
while [ $# -ge 2 ]; do
  binary=$1 rules=$2
  shift 2
  loaded=$(ldd "$binary") || { echo "ldd cannot read $binary"; status=1; continue; }
  for rule in $rules; do
    library=${rule#!}
    if printf '%s\n' "$loaded" | grep -q "[[:space:]/]$library\.so"; then found=yes; else found=no; fi
    case $rule in
      !*) [ $found = no ] || { echo "$(basename "$binary") loads $library"; status=1; } ;;
      *) [ $found = yes ] || { echo "$(basename "$binary") does not load $library"; status=1; } ;;
    esac
  done
done
exit $status
