#!/usr/bin/env bash
# The real binary on a small laptop screen, a common one and a 4K screen at double
# scale: at each the window covers the screen and the keyboard walk from the syncing
# dialog into an exam reaches every screen; a screenshot of each is kept, one folder
# per size, for a person to look over.
# Usage: screen_sizes.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
screenshots=$3
source "$(dirname "$0")/x_session.sh" "$1" "$2"
source "$(dirname "$0")/exam_walk.sh"

# size, Qt's scale factor
for screen in 1024x600,1 1366x768,1 3840x2160,2; do
  size=${screen%,*}
  export QT_SCALE_FACTOR=${screen#*,}
  shots=$screenshots/$size
  workdir=$scratch/work-$size
  mkdir -p "$shots" "$workdir"
  rm -f "$shots"/*.png
  start_display "$size"
  start_school_server "$workdir"
  start_app "$workdir" "$workdir/marevo.log"
  window=$(xdotool search --onlyvisible --name '^Marevo$' | tail -n 1)
  wait_until 30 "the window to cover the $size screen" \
    bash -c "xdotool getwindowgeometry $window | grep -q 'Geometry: $size'"
  walk_to_exam_form "$workdir/databases/marevo.db"
  echo "$size: every screen reached"
  stop_session
  rm -f "$scratch"/*.xwd
done
echo "1 passed, 0 failed"
