# What the test servers' scripts share (sourced): whether a server they started still runs, and
# ending it.

# Whether the process runs: a server outlives the script that started it, and nobody may reap
# it once it has ended (a container's first process), so an ended one stays a zombie that
# kill -0 still finds.
running() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"; }

# Ends the process whose id the file PIDFILE holds, by force when it has not ended within two
# seconds, and removes the file.
stop_daemon() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 100); do running "$pid" || break; sleep 0.02; done
  kill -9 "$pid" 2>/dev/null
  rm -f "$1"
}
