#!/usr/bin/env bash
# A submission cut off, delivered again, resent by hand and reopened, through the real
# binary on a virtual X display with real key presses only. The school server takes
# the submission and never answers; the app is killed while it waits. At the next
# start the server refuses: the synchronisation's delivery of what waits fails, the
# syncing dialog says so, and the exam card offers "Resubmit" (the server never
# confirmed), which sends the answers once the server accepts again. The start
# after that shows "Submitted", and the teacher's reopen password opens the exam
# again with the stored answers.
# Usage: resubmit_reopen_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$1" "$2" "$3"
workdir=$scratch/work
source "$(dirname "$0")/exam_walk.sh"
mkdir -p "$workdir"

answer='Kept through a crash.'
reopen_password=alg-reopen-12
db=$workdir/databases/marevo.db
submissions=$scratch/server-data/submissions.jsonl
submission_path=//apis/api_exam_responses/add

statuses() { sql "$db" "SELECT exam_status_id || ',' || transmission_status_id FROM exam_progress WHERE exam_id = $exam_id AND user_id = $user_id"; }
answer_saved() { [ -n "$(sql "$db" "SELECT id FROM responses_log WHERE responses = '$answer'")" ]; }
resent() { [ -s "$submissions" ] && [ "$(statuses)" = 1,1 ]; }

start_display 1366x768
start_school_server "$workdir" --hang "$submission_path"

# First start: answer, submit, and the app is killed while the server holds the request.
start_app "$workdir" "$workdir/first-run.log"
walk_to_exam_form "$db"
start_button=$(button_pixels "$shots/05-exam-list.png")
click_centre
xdotool type -- "$answer"
xdotool key ctrl+Return                                 # on to the next question, saving
wait_until 60 "the answer to be saved" answer_saved
await_screen 09-second-question no_dialog
click_centre
xdotool key ctrl+Return
await_screen 10-last-question no_dialog 09-second-question
click_centre
xdotool key Tab Tab space                               # past "Previous" to "Submit"
await_screen 11-confirm-submit dialog_open 10-last-question
xdotool key Tab space                                   # past "Cancel" to "Submit"
await_screen 12-submitting dialog_open
[ "$(statuses)" = 1,0 ] || fail "while the server holds the submission the exam is '$(statuses)', not taken and pending"
kill_app
[ ! -s "$submissions" ] || fail "the held submission was accepted"

# Second start, the server refusing: the delivery after the synchronisation fails,
# and the card offers "Resubmit", which sends once the server accepts.
restart_school_server "$workdir" --fault "$submission_path=500"
start_app "$workdir" "$workdir/second-run.log"
sign_in_to_exam_list 13
[ "$(statuses)" = 1,0 ] || fail "after the crash the exam is '$(statuses)'"
[ ! -s "$submissions" ] || fail "a refused submission was logged as accepted"
resubmit_button=$(button_pixels "$shots/13-exam-list.png")
[ "$resubmit_button" -gt $((start_button / 2)) ] || fail "the card offers no action after the crash ($resubmit_button blue pixels)"
restart_school_server "$workdir"
xdotool key Tab Tab Tab space                           # past the back, close and menu buttons to "Resubmit"
wait_until 60 "the resubmission" resent
await_screen 14-resubmitted dialog_open 13-exam-list
[ "$(wc -l < "$submissions")" = 1 ] || fail "expected one submission: $(cat "$submissions")"
[ "$(sqlite3 :memory: "SELECT COUNT(*) FROM json_each(readfile('$submissions'), '\$.responses') WHERE json_extract(value, '\$.responses') = '$answer'")" = 1 ] ||
  fail "the resubmission does not carry the answer: $(cat "$submissions")"
xdotool key space                                       # "Close" ends the app
await_app_end

# Third start: "Submitted", and the reopen password opens the exam with its answers.
start_app "$workdir" "$workdir/third-run.log"
sign_in_to_exam_list 15
submitted_button=$(button_pixels "$shots/15-exam-list.png")
[ "$submitted_button" -lt 500 ] || fail "the card still offers an action after the resubmission ($submitted_button blue pixels)"
xdotool key Tab Tab space                               # past the back and close buttons to the card's menu
sleep 0.5
xdotool key Return                                      # "Reopen Exam"
await_screen 16-reopen dialog_open 15-exam-list
xdotool type -- "$reopen_password"
xdotool key Return                                      # "Reopen Exam"
await_screen 17-reopened no_dialog 16-reopen
# The keyboard is in the first answer. "Next" stores every answer the form holds:
# the stored answer survives only if the reopened form was given it.
xdotool type -- 'Reopened. '
xdotool key ctrl+Return
stored_again() { [ -n "$(sql "$db" "SELECT id FROM responses_log WHERE instr(responses, 'Reopened. ') > 0")" ]; }
wait_until 60 "the reopened form to store its answers" stored_again
[ "$(sql "$db" "SELECT COUNT(*) FROM responses_log WHERE exam_id = $exam_id AND instr(responses, '$answer') > 0")" = 1 ] ||
  fail "the reopened form lost the stored answer: $(sql "$db" 'SELECT responses FROM responses_log')"
[ "$(statuses)" = 1,1 ] || fail "reopening changed the exam's statuses to '$(statuses)'"
echo "1 passed, 0 failed"
