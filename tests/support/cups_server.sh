#!/bin/bash
# A CUPS server of a test's own: cupsd in the foreground over a folder of the test's (its
# ServerRoot, spool, logs and the socket it listens on), never the machine's scheduler.
#
#   cups_server.sh start DIR      # prints the socket to put in CUPS_SERVER; exit 77 and the
#                                 # reason when cupsd cannot start here
#   cups_server.sh queue DIR NAME [failing | ppd FILE | everywhere URI]
#                                 # a queue printing into DIR/out/NAME (a file: device), or
#                                 # one whose device fails every job, which then ends aborted,
#                                 # or one of a printer driver's PPD FILE, whose own filters
#                                 # turn each job into the printer's language on the file: device,
#                                 # or a driverless queue of the IPP Everywhere printer at URI
#   cups_server.sh stop DIR
#
# Its queues pass every job through a filter that copies it unchanged: cupsd writes nothing to
# a file: device for a queue without a filter.
set -u
. "$(dirname "$0")/daemon.sh"
command=$1 dir=$2

start() {
  command -v cupsd >/dev/null || { echo "cupsd is not installed (Debian package cups)"; exit 77; }
  # cupsd runs its filters as the user lp, which must reach the folder and read the filter.
  mkdir -p "$dir"/{root,spool,cache,state,log,out,bin} && chmod 755 "$dir" "$dir"/{bin,out}
  cat >"$dir/root/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
MaxJobTime 10
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # As root, cupsd refuses User root: it keeps its default non-privileged user (lp).
  cat >"$dir/root/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir/root
RequestRoot $dir/spool
TempDir $dir/spool
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/serverbin
DataDir /usr/share/cups
SystemGroup root
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
  printf '#!/bin/sh\nif [ -n "$6" ]; then exec cat "$6"; else exec cat; fi\n' >"$dir/bin/pass"
  chmod 755 "$dir/bin/pass"
  # The programs of the system's CUPS, and one more device: "fail:", which fails every job.
  mkdir -p "$dir/serverbin/backend" && chmod 755 "$dir/serverbin" "$dir/serverbin/backend"
  for part in /usr/lib/cups/*; do [ "$part" = /usr/lib/cups/backend ] || ln -s "$part" "$dir/serverbin/"; done
  # ipp: for a queue of a printer that speaks IPP itself (an IPP Everywhere printer application).
  ln -s /usr/lib/cups/backend/ipp "$dir/serverbin/backend/ipp"
  printf '#!/bin/sh\n[ $# -eq 0 ] && exit 0\necho "ERROR: this printer fails every job" >&2\nexit 1\n' \
    >"$dir/serverbin/backend/fail"
  chmod 755 "$dir/serverbin/backend/fail"
  cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 </dev/null &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 100); do
    # (lpstat -r exits 0 either way: its words tell.)
    LC_ALL=C CUPS_SERVER=$dir/cups.sock lpstat -r 2>/dev/null | grep -q "is running" && { echo "$dir/cups.sock"; return; }
    running "$(cat "$dir/cupsd.pid")" || break
    sleep 0.05
  done
  echo "cupsd did not start: $(tail -n 3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
  stop
  exit 77
}

queue() {
  local name=$1 device=file://$dir/out/$1
  [ "${2:-}" = failing ] && device=fail:/
  if [ "${2:-}" = ppd ] || [ "${2:-}" = everywhere ]; then
    local model=(-P "$3")
    [ "$2" = everywhere ] && model=(-m everywhere) device=$3
    CUPS_SERVER=$dir/cups.sock lpadmin -p "$name" -v "$device" -E "${model[@]}" \
      -o printer-error-policy=abort-job 2>"$dir/log/lpadmin.out" ||
      { cat "$dir/log/lpadmin.out" >&2; return 1; }
    return
  fi
  sed "s|FILTER|$dir/bin/pass|" >"$dir/$name.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QMTEST.PPD"
*Manufacturer: "Quillmark"
*Product: "(Test queue)"
*ModelName: "Quillmark test queue"
*ShortNickName: "Quillmark test queue"
*NickName: "Quillmark test queue"
*PSVersion: "(3010.000) 0"
*cupsFilter: "application/vnd.cups-raw 0 FILTER"
*cupsFilter: "application/pdf 0 FILTER"
*cupsFilter: "image/png 0 FILTER"
PPD
  # (lpadmin says that printer drivers are deprecated: the PPD is what names our filter.)
  CUPS_SERVER=$dir/cups.sock lpadmin -p "$name" -v "$device" -E -P "$dir/$name.ppd" \
    -o printer-error-policy=abort-job 2>"$dir/log/lpadmin.out" ||
    { cat "$dir/log/lpadmin.out" >&2; return 1; }
}

stop() { stop_daemon "$dir/cupsd.pid"; }

case $command in
  start) start ;;
  queue) queue "${@:3}" ;;
  stop) stop ;;
esac
