#!/usr/bin/env bash
# What recording a read costs the program, counted in instructions (callgrind), each figure in
# one run: quillmark reading a disk in drive A and quitting, in a terminal of its own, with
# QM4_LIBRARY=off and with a library that already holds the disk, for the demo floppy and for
# a disk of 254 entries. Beside the ratio it prints the floor the recording cannot go below
# (loading SQLite and opening a library file of this schema: the instructions spent in
# SqliteApi's and DiskLibrary's constructors) and what the whole recording (LibraryService::
# RecordRead, the opening included) costs against that floor.
#
#   bench/record_instructions_bench.sh BUILD
set -euo pipefail
build=${1:?usage: record_instructions_bench.sh BUILD}
source=$(cd "$(dirname "$0")/.." && pwd)
program=$build/src/quillmark
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TERM=xterm QM4=$source/demo/home QM4_LPT1=$work/LPT1.PRN

# Instructions of one run reading IMAGE and quitting; callgrind's own OPTIONS narrow what is
# counted. The keys wait for the program in its terminal before it starts.
instructions() {
  local image=$1 library=$2
  shift 2
  QM4_A=$image QM4_LIBRARY=$library timeout 60 \
    script -qfc "valgrind --tool=callgrind --callgrind-out-file=/dev/null $* '$program'" /dev/null \
    < <(printf 'R1Q1'; sleep 30) 2>&1 | tr -d '\r' | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

measure() {
  local name=$1 image=$2 library=$work/$1.sqlite
  instructions "$image" "$library" >/dev/null  # the disk is in the library before it is timed
  local off on floor recording
  off=$(instructions "$image" off)
  on=$(instructions "$image" "$library")
  floor=$(instructions "$image" "$library" "--toggle-collect='quillmark::SqliteApi::SqliteApi*'" \
    "--toggle-collect='quillmark::DiskLibrary::DiskLibrary*'")
  recording=$(instructions "$image" "$library" "--toggle-collect='quillmark::LibraryService::RecordRead*'")
  echo "$name: QM4_LIBRARY=off $off, recording $on instructions: ratio $(ratio "$on" "$off") (goal <= 1.5)"
  echo "$name: floor (SQLite loaded, the library opened) $floor, the recording $recording:" \
    "ratio $(ratio "$recording" "$floor") (goal <= 1.2)"
}

bash "$source/demo/make-floppy.sh" "$work/floppy.img" >/dev/null 2>&1
measure "demo floppy" "$work/floppy.img"
# 254 entries: the label's most, in a root of 3 directories of 83 files and the root's own.
bash "$source/bench/make-fat-image.sh" "$work/full.img" 12 1440 3 83 >/dev/null
measure "254 entries" "$work/full.img"
