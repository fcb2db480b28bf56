#!/bin/bash
# An LPrint printer application of a test's own: its state file, socket, spool and log in a
# folder of the test's (LPrint keeps them where SNAP_DATA and SNAP_COMMON say), its IPP port
# the one given, never the machine's.
#
#   lprint_server.sh start DIR PORT   # exit 77 and the reason when lprint cannot start here
#   lprint_server.sh printer DIR NAME DEVICE-URI DRIVER
#                                     # a printer of the driver ("dymo_lw-450") on the device
#   lprint_server.sh stop DIR
set -u
. "$(dirname "$0")/daemon.sh"
command=$1 dir=$2
export SNAP_DATA=$dir SNAP_COMMON=$dir

start() {
  local port=$1
  command -v lprint >/dev/null || { echo "lprint is not installed (Debian package lprint)"; exit 77; }
  mkdir -p "$dir/spool"
  lprint server -o server-port="$port" -o spool-directory="$dir/spool" -o log-file="$dir/log" \
    -o log-level=info -o server-options=no-web-interface -o listen-hostname=localhost \
    >"$dir/server.out" 2>&1 </dev/null &
  echo $! >"$dir/lprint.pid"
  for _ in $(seq 100); do
    lprint printers >/dev/null 2>&1 && return
    running "$(cat "$dir/lprint.pid")" || break
    sleep 0.05
  done
  echo "lprint did not start: $(tail -n 3 "$dir/server.out" "$dir/log" 2>/dev/null | tr '\n' ' ')"
  stop
  exit 77
}

printer() {
  lprint add -d "$1" -v "$2" -m "$3" >"$dir/add.out" 2>&1 || { cat "$dir/add.out" >&2; return 1; }
}

stop() { stop_daemon "$dir/lprint.pid"; }

case $command in
  start) start "${@:3}" ;;
  printer) printer "${@:3}" ;;
  stop) stop ;;
esac
