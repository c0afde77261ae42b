#!/usr/bin/env bash
# Drives the real binary on a virtual X display with real input events into an open
# exam, then lets another X client take the focus, four times. Seen from outside:
# the app's own popups (the answer field's menu, a tooltip) and dialogs never count
# as a switch, so the response log stays empty until the first real one; each of
# the first three switches saves the answers and darkens the screen with the warning,
# whose "Go back" (Enter) returns to the form without submitting; the fourth asks for
# the submission instead, and its Enter ("Close and Submit") sends the answers.
# Usage: focus_guard_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$1" "$2" "$3"
workdir=$scratch/work
source "$(dirname "$0")/exam_walk.sh"
mkdir -p "$workdir"
db=$workdir/databases/marevo.db
submissions=$scratch/server-data/submissions.jsonl

saved_rows() { sql "$db" "SELECT COUNT(*) FROM responses_log"; }
answers_saved() { [ "$(saved_rows)" -gt 0 ] 2> /dev/null; }
submitted() { [ -s "$submissions" ]; }

start_display 1366x768
start_school_server "$workdir"
# Saves here come only from the switches: no autosave while the popups are tried.
printf '\n[exam]\nautosave_idle_seconds = 0\nautosave_max_seconds = 0\n' >> "$workdir/marevo.ini"
start_app "$workdir" "$workdir/marevo.log"
walk_to_exam_form "$db"
marevo_window=$(xdotool search --onlyvisible --name '^Marevo$' | head -n 1)

# The app's own popups: the answer field's context menu and the close button's tooltip.
click_centre
xdotool type -- 'Before the switch.'
xdotool click 3
sleep 1
capture "$scratch/menu.xwd"
convert "$scratch/menu.xwd" "$shots/09-context-menu.png"
xdotool key Escape
xdotool mousemove $((screen_width - 30)) 27
sleep 2
capture "$scratch/tooltip.xwd"
convert "$scratch/tooltip.xwd" "$shots/10-tooltip.png"
xdotool mousemove $((screen_width / 2)) $((screen_height / 2))
sleep 0.5
[ "$(saved_rows)" = 0 ] || fail "the app counted its own dialogs, menu or tooltip as a switch"
await_screen 11-form-after-popups no_dialog

# It goes with the display at the end.
xmessage -geometry 200x100+10+10 "another application" &
other_window=$(xdotool search --sync --name '^xmessage$' | head -n 1)
for switch in 1 2 3 4; do
  xdotool windowfocus --sync "$other_window"
  [ "$switch" != 1 ] || wait_until 10 "the answers to be saved at the switch" answers_saved
  await_screen "1$((switch + 1))-switch-$switch" dialog_open
  xdotool windowfocus --sync "$marevo_window"
  sleep 0.3
  xdotool key Return                     # "Go back" for the first three, "Close and Submit" for the fourth
  if [ "$switch" -lt 4 ]; then
    await_screen "1$((switch + 1))-back-$switch" no_dialog
    ! submitted || fail "switch $switch asked for a submission"
  fi
done
wait_until 60 "the submission the fourth switch demands" submitted
await_screen 16-submitted dialog_open
grep -q 'Before the switch.' "$submissions" || fail "the submission does not carry the answer: $(cat "$submissions")"
echo "answers saved at the switches: $(saved_rows) rows; submitted at the fourth"
echo "1 passed, 0 failed"
