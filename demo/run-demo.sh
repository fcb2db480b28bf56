#!/usr/bin/env bash
# Starts Quillmark on the bundled demo: a copy of the demo home for the configuration files,
# the demo floppy image as drive A, the home directory itself as drive B, a file as the
# printer on LPT1 and a disk library of its own, all in BUILD/demo.
#
#   demo/run-demo.sh [BUILD [CONFIGURATION]]      (make run does this)
set -euo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/demo/home"
out=$(cd "$build/demo" && pwd)
# The configuration editor saves into the home: work on a copy, so the bundled files stay as
# they are; files saved there earlier are kept.
cp -n "$here"/home/*.CFG "$out/home/"
# The image is made afresh only when the script that makes it changed.
if [ ! -s "$out/floppy.img" ] || [ "$here/make-floppy.sh" -nt "$out/floppy.img" ]; then
  "$here/make-floppy.sh" "$out/floppy.img"
fi
# A drive or printer named beforehand wins: QM4_A=/dev/sdb make run reads a real floppy.
export QM4="${QM4:-$out/home}"
export QM4_A="${QM4_A:-$out/floppy.img}"
export QM4_B="${QM4_B:-$out/home}"  # a host directory read as a disk
export QM4_LPT1="${QM4_LPT1:-$out/LPT1.PRN}"
# The disks the demo reads are the demo's: they stay out of the user's own library, even one
# QM4_LIBRARY names; QM4_LIBRARY=off keeps the demo from recording at all.
[ "${QM4_LIBRARY:-}" = off ] || export QM4_LIBRARY="$out/library.sqlite"
"$build/src/quillmark" "$@" || status=$?
echo "Printed labels go to $QM4_LPT1; the README tells how to make a PDF of them."
[ "$QM4_LIBRARY" = off ] ||
  echo "The disks read are in the demo's library: QM4_LIBRARY=$QM4_LIBRARY quillmark-library list"
exit "${status:-0}"
