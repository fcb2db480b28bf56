#!/usr/bin/env bash
# Starts Quillmark on the bundled demo: the demo home for configurations, a sample floppy
# image as drive A and a file as the printer on LPT1.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
out="$build/demo"
mkdir -p "$out"
export QM4="$here/home"
export QM4_A="$out/floppy.img"
export QM4_LPT1="$out/LPT1.PRN"
exec "$build/src/quillmark"
