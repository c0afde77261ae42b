#!/usr/bin/env bash
# Drives the real binary on a virtual X display with real input events into an open
# exam, then lets another X client take the focus. The switch is seen from outside:
# the guard saves the answers at once, so the response log fills; the app's own
# dialogs on the way there never count as a switch, so it stays empty until then.
set -euo pipefail
marevo=$1
server=$2
export QT_QPA_PLATFORM=xcb
workdir=$(mktemp -d)
cleanup() { kill "${server_pid:-}" 2>/dev/null || true; rm -rf "$workdir"; }
trap cleanup EXIT
cd "$workdir"

"$server" --port 0 --data-dir server-data --write-config . > server.log 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -f marevo.ini ] && break; sleep 0.1; done
[ -f marevo.ini ] || { echo "the demo server did not start"; cat server.log; exit 1; }

xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  set -euo pipefail
  log() { sqlite3 databases/marevo.db "SELECT COUNT(*) FROM responses_log" 2>/dev/null || echo 0; }
  "$0" > marevo.log 2>&1 &
  app=$!
  # The synchronisation is done once the exam items are stored.
  for _ in $(seq 300); do
    [ "$(sqlite3 databases/marevo.db "SELECT COUNT(*) FROM exam_items" 2>/dev/null || echo 0)" -gt 0 ] && break
    sleep 0.1
  done
  sleep 1
  xdotool key Return; sleep 0.5                     # close the syncing dialog
  xdotool type student1; xdotool key Tab; xdotool type Maple-2041; xdotool key Return; sleep 2
  xdotool key Tab; sleep 0.3; xdotool key space; sleep 2      # "View" of the first class
  xdotool key Tab Tab; sleep 0.3; xdotool key space; sleep 1  # past the close button to "Start Exam"
  xdotool type alg-start-11; xdotool key Tab; xdotool type 2024001; xdotool key Return; sleep 2
  [ "$(log)" = 0 ] || { echo "the app counted its own dialogs as a switch"; kill $app; exit 1; }

  xmessage -geometry 200x100+10+10 "another application" &
  other=$!
  sleep 1
  xdotool windowfocus --sync "$(xdotool search --sync --name "^xmessage$" | head -n 1)"
  for _ in $(seq 50); do [ "$(log)" -gt 0 ] && break; sleep 0.1; done
  saved=$(log)
  kill $other $app 2>/dev/null || true
  [ "$saved" -gt 0 ] || { echo "a switch to another application was not seen"; cat marevo.log; exit 1; }
  echo "answers saved at the switch: $saved rows"
' "$marevo"
echo "1 passed, 0 failed"
