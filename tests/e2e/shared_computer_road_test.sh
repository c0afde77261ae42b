#!/usr/bin/env bash
# Two students of one class at one computer, through the real binary on a virtual X
# display with real key presses only. student1 answers Algebra Midterm, saves, and the
# app ends without a submission. student2 signs in at the same computer: his card
# offers "Start Exam" (not "Resubmit", which would send his own empty records), the
# school server receives nothing from him, and student1's card still offers
# "Resubmit", never "Submitted", until the server holds student1's answers.
# Usage: shared_computer_road_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$1" "$2" "$3"
workdir=$scratch/work
source "$(dirname "$0")/exam_walk.sh"
mkdir -p "$workdir"

answer='Only mine, sent by me.'
classmate=student2
classmate_password=Cedar-3152
classmate_id=102
db=$workdir/databases/marevo.db
submissions=$scratch/server-data/submissions.jsonl

progress_of() { sql "$db" "SELECT exam_status_id || ',' || ifnull(transmission_status_id, '-') FROM exam_progress WHERE exam_id = $exam_id AND user_id = $1"; }
answer_saved() { [ -n "$(sql "$db" "SELECT id FROM responses_log WHERE responses = '$answer'")" ]; }
nothing_received() { [ ! -s "$submissions" ]; }

start_display 1366x768
start_school_server "$workdir"

# student1 answers, saves with "Next", and the app ends without a submission.
start_app "$workdir" "$workdir/first-run.log"
walk_to_exam_form "$db"
start_button=$(button_pixels "$shots/05-exam-list.png")
click_centre
xdotool type -- "$answer"
xdotool key ctrl+Return                                 # on to the next question, saving
wait_until 60 "the answer to be saved" answer_saved
kill_app
[ "$(progress_of "$user_id")" = 1,- ] || fail "student1's exam is '$(progress_of "$user_id")', not taken and unsent"

# student2 at the same computer finds the exam to start, and sends nothing.
start_app "$workdir" "$workdir/second-run.log"
sign_in_to_exam_list 09 "$classmate" "$classmate_password"
[ "$(sql "$db" 'SELECT username FROM remembered_credentials')" = "$classmate" ] ||
  fail "the remembered pair is not the last student's who asked"
[ -z "$(progress_of "$classmate_id")" ] || fail "student2 has a state of the exam he never opened: $(progress_of "$classmate_id")"
classmate_button=$(button_pixels "$shots/09-exam-list.png")
[ "$classmate_button" -gt $((start_button / 2)) ] || fail "student2's card offers no action ($classmate_button blue pixels)"
xdotool key Tab Tab space                               # past the close button to the card's only button
await_screen 10-declaration dialog_open 09-exam-list
sleep 2                                                 # what a "Resubmit" would have sent has arrived by now
nothing_received || fail "the server received a submission for student2: $(cat "$submissions")"
xdotool type -- "$exam_password"
xdotool key Return                                      # "Agree & Start Exam": it was the declaration
await_screen 11-classmate-exam-form no_dialog 10-declaration
kill_app
nothing_received || fail "the server received a submission: $(cat "$submissions")"

# student1 again: "Resubmit", never "Submitted" before the server has the answers.
start_app "$workdir" "$workdir/third-run.log"
sign_in_to_exam_list 12 "$username" "$password"
[ "$(progress_of "$user_id")" = 1,- ] || fail "student1's exam became '$(progress_of "$user_id")' meanwhile"
resubmit_button=$(button_pixels "$shots/12-exam-list.png")
[ "$resubmit_button" -gt $((start_button / 2)) ] || fail "student1's card offers no action ($resubmit_button blue pixels)"
xdotool key Tab Tab Tab space                           # past the back, close and menu buttons to "Resubmit"
sent() { [ -s "$submissions" ] && [ "$(progress_of "$user_id")" = 1,1 ]; }
wait_until 60 "student1's resubmission" sent
await_screen 13-resubmitted dialog_open 12-exam-list
[ "$(wc -l < "$submissions")" = 1 ] || fail "expected one submission: $(cat "$submissions")"
[ "$(sqlite3 :memory: "SELECT COUNT(*) FROM json_each(readfile('$submissions'), '\$.responses') WHERE json_extract(value, '\$.user_id') = $user_id AND json_extract(value, '\$.responses') = '$answer'")" = 1 ] ||
  fail "the submission is not student1's answer: $(cat "$submissions")"
[ "$(sqlite3 :memory: "SELECT COUNT(*) FROM json_each(readfile('$submissions'), '\$.responses') WHERE json_extract(value, '\$.user_id') <> $user_id")" = 0 ] ||
  fail "the submission carries another student's records: $(cat "$submissions")"
xdotool key space                                       # "Close" ends the app
await_app_end
echo "1 passed, 0 failed"
