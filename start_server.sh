#!/usr/bin/env bash
# Starts the local data server in the background unless something already answers on its port, waits until it
# listens, and exits 0 (1 when it could not start). Everything it and the server print goes to a log file in the
# user's data directory, never to the terminal.
#
#   CONEDESK_PORT        port to use (3309)
#   CONEDESK_DATASERVER  the server executable (build/dataserver/conedesk-dataserver next to this script)
set -u

port="${CONEDESK_PORT:-3309}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
server="${CONEDESK_DATASERVER:-$here/build/dataserver/conedesk-dataserver}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/conedesk/conedesk-dataserver"
log="$data_dir/dataserver.log"

answers() {
  # bash's own /dev/tcp: curl may be absent.
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

mkdir -p "$data_dir"
exec >>"$log" 2>&1

if answers; then
  echo "$(date '+%F %T') data server already answering on port $port"
  exit 0
fi

if [ ! -x "$server" ]; then
  echo "$(date '+%F %T') data server executable not found: $server"
  exit 1
fi

nohup "$server" --host 127.0.0.1 --port "$port" >>"$log" 2>&1 </dev/null &
pid=$!
echo "$pid" >"$data_dir/dataserver.pid"

# Bounded wait: about ten seconds.
for _ in $(seq 1 100); do
  if answers; then
    echo "$(date '+%F %T') data server started on port $port (pid $pid)"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$(date '+%F %T') data server exited at start"
    exit 1
  fi
  sleep 0.1
done
echo "$(date '+%F %T') data server did not start listening on port $port"
exit 1
