#!/usr/bin/env bash
# Installs and builds Marevo, starts the demo school server in the background,
# writes the app's settings into demo/ and launches the app there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${MAREVO_DEMO_PORT:-8443}

bash "$root/scripts/build.sh" "$root/build"

workdir="$root/demo"
mkdir -p "$workdir"
rm -f "$workdir/marevo.ini"
# The server writes the app's settings (its address, key and certificate authority) once it listens.
"$root/build/server/marevo-demo-server" --port "$port" --data-dir "$workdir/server-data" --write-config "$workdir" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -f "$workdir/marevo.ini" ] && break
  kill -0 "$server" 2>/dev/null || { echo "the demo server did not start"; exit 1; }
  sleep 0.1
done

cd "$workdir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$root/build/src/marevo"
else
  echo "No display found: running Marevo on a virtual X display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1366x768x24" "$root/build/src/marevo"
fi
