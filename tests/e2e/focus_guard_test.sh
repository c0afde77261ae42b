#!/usr/bin/env bash
# Drives the real binary on a virtual X display with real input events into an open
# exam, then lets another X client take the focus. The switch is seen from outside:
# the guard saves the answers at once, so the response log fills; the app's own
# dialogs on the way there never count as a switch, so it stays empty until then.
# Usage: focus_guard_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
shots=$3
source "$(dirname "$0")/x_session.sh" "$1" "$2"
workdir=$scratch/work
source "$(dirname "$0")/exam_walk.sh"
mkdir -p "$workdir" "$shots"
rm -f "$shots"/*.png
db=$workdir/databases/marevo.db

saved_rows() { sql "$db" "SELECT COUNT(*) FROM responses_log"; }
answers_saved() { [ "$(saved_rows)" -gt 0 ] 2> /dev/null; }

start_display 1366x768
start_school_server "$workdir"
start_app "$workdir" "$workdir/marevo.log"
walk_to_exam_form "$db"
[ "$(saved_rows)" = 0 ] || fail "the app counted its own dialogs as a switch"

# It goes with the display at the end.
xmessage -geometry 200x100+10+10 "another application" &
xdotool windowfocus --sync "$(xdotool search --sync --name '^xmessage$' | head -n 1)"
wait_until 10 "the answers to be saved at the switch" answers_saved
echo "answers saved at the switch: $(saved_rows) rows"
echo "1 passed, 0 failed"
