#!/usr/bin/env bash
# Installs and builds Marevo, starts the demo school server in the background,
# writes the app's settings into demo/ and launches the app there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${MAREVO_DEMO_PORT:-8443}

bash "$root/scripts/build.sh" "$root/build"

workdir="$root/demo"
mkdir -p "$workdir"
"$root/build/server/marevo-demo-server" --port "$port" --data-dir "$workdir/server-data" --write-config "$workdir"
"$root/build/server/marevo-demo-server" --port "$port" --data-dir "$workdir/server-data" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

cd "$workdir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$root/build/src/marevo"
else
  echo "No display found: running Marevo on a virtual X display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1366x768x24" "$root/build/src/marevo"
fi
