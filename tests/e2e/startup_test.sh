#!/usr/bin/env bash
# Starts the real binary on a virtual X display in an empty working directory and
# checks that its one window covers the screen, full screen, without a title bar, and
# that a second Marevo in the same folder shows that it is already running and ends.
set -euo pipefail
marevo=$1
shots=$2  # the second start's window is left here to be looked at
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb  # a real X display, whatever the caller set
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  set -euo pipefail
  # visible_window TITLE: the id of the visible window so named, waiting up to 30 s for it.
  visible_window() {
    for _ in $(seq 300); do
      id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
      [ -n "$id" ] && { echo "$id"; return 0; }
      sleep 0.1
    done
  }
  "$0" > marevo.log 2>&1 &
  app=$!
  window=$(visible_window Marevo)
  [ -n "$window" ] || { echo "no Marevo window appeared"; cat marevo.log; exit 1; }
  # A loaded machine may map the window before it takes its full size.
  for _ in $(seq 100); do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: 1280x720" && break
    sleep 0.1
  done
  # A second start says so in a small window of its own and ends when it is closed.
  "$0" > second.log 2>&1 &
  second=$!
  notice=$(visible_window "Marevo is already running")
  [ -n "$notice" ] || { echo "the second Marevo showed no window"; cat second.log; exit 1; }
  sleep 0.5
  import -window root "$1/already_running.png"
  xdotool key Return
  status=0
  wait "$second" || status=$?
  [ "$status" = 1 ] || { echo "the second Marevo ended with status $status, not 1"; exit 1; }
  grep -q "already running" second.log || { echo "the second Marevo did not say why it stopped"; cat second.log; exit 1; }
  kill -0 "$app" || { echo "the first Marevo ended"; exit 1; }
  geometry=$(xdotool getwindowgeometry "$window" | sed -n "s/.*Geometry: //p")
  hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
  state=$(xprop -id "$window" _NET_WM_STATE)
  kill "$app"
  echo "geometry=$geometry"
  echo "$hints"
  echo "$state"
  [ "$geometry" = "1280x720" ] || { echo "the window does not cover the screen"; exit 1; }
  # decorations field (the third value) 0: no title bar
  echo "$hints" | grep -q "= 0x2, 0x[0-9a-f]*, 0x0," || { echo "the window has a title bar"; exit 1; }
  echo "$state" | grep -q "_NET_WM_STATE_FULLSCREEN" || { echo "the window is not full screen"; exit 1; }
' "$marevo" "$shots"
echo "1 passed, 0 failed"
