#!/usr/bin/env bash
# The whole road of a student through the real binary on a virtual X display, with
# real key presses and clicks only: sign in with "Remember me", open a class, start
# an exam through the declaration, answer two questions (line breaks, accented
# letters), submit and close. Then, from outside: the school server holds exactly
# those answers, the database marks the exam taken and sent, a second start signs in
# from the remembered pair and finds the exam submitted, and nothing the road wrote
# holds the API key or a password in clear.
# Usage: full_road_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$1" "$2" "$3"
workdir=$scratch/work                # Marevo's working directory: its profile
source "$(dirname "$0")/exam_walk.sh"
mkdir -p "$workdir"

answer_one=$'Señor, 3x + 7 = 22\nso 3x = 15 and x = 5.'
answer_two=$'Ünïcödé ñ ß é\n(x - 2)(x - 3), größer.'
db=$workdir/databases/marevo.db
submissions=$scratch/server-data/submissions.jsonl

type_lines() {
  local first=1 line
  while IFS= read -r line; do
    [ "$first" = 1 ] || xdotool key Return
    first=0
    xdotool type -- "$line"
  done <<< "$1"
}

answers_saved() {
  [ "$(sql "$db" "SELECT COUNT(*) FROM responses_log WHERE exam_id = $exam_id AND user_id = $user_id AND responses <> ''")" = "$1" ]
}
statuses() { sql "$db" "SELECT exam_status_id || ',' || transmission_status_id FROM exam_progress WHERE exam_id = $exam_id AND user_id = $user_id"; }
submitted() { [ -s "$submissions" ] && [ "$(statuses)" = 1,1 ]; }

# secrets_absent WHEN: no file of the working directory but marevo.ini holds the API
# key or a password in clear (the database, its journal and the app's output included).
secrets_absent() {
  local secret found
  # The server sends every exam password of the exam in clear; all are kept hashed.
  for secret in "$api_key" "$password" "$exam_password" alg-reopen-12 alg-extend-13; do
    found=$(grep -rlaF --exclude=marevo.ini -e "$secret" "$workdir" || true)
    [ -z "$found" ] || fail "$1: '$secret' is written in clear in: $found"
  done
}

start_display 1366x768
start_school_server "$workdir"

# First start: sign in, take the exam, submit.
start_app "$workdir" "$workdir/first-run.log"
walk_to_exam_form "$db"
start_button=$(button_pixels "$shots/05-exam-list.png")

click_centre                                            # into the answer field
type_lines "$answer_one"
await_screen 09-first-answer no_dialog
xdotool key ctrl+Return                                 # on to the next question; saves
wait_until 60 "the first answer to be saved" answers_saved 1
await_screen 10-second-question no_dialog               # the page has slid into place
click_centre
type_lines "$answer_two"
await_screen 11-second-answer no_dialog
xdotool key ctrl+Return
wait_until 60 "the second answer to be saved" answers_saved 2
await_screen 12-last-question no_dialog
click_centre
xdotool key Tab Tab space                               # past "Previous" to "Submit"
await_screen 13-confirm-submit dialog_open 12-last-question
xdotool key Tab space                                   # past "Cancel" to "Submit"
wait_until 60 "the submission" submitted
await_screen 14-submitted dialog_open
secrets_absent "while the app runs"
xdotool key space                                       # "Close" ends the app
await_app_end

# What the school server received: one submission, the answers in page order.
[ "$(wc -l < "$submissions")" = 1 ] || fail "expected one submission: $(cat "$submissions")"
response() { sqlite3 -batch -noheader :memory: "SELECT json_extract(readfile('$submissions'), '\$.responses[$1].$2')"; }
[ "$(sqlite3 :memory: "SELECT json_array_length(readfile('$submissions'), '\$.responses')")" = 3 ] ||
  fail "the submission does not hold the exam's three questions"
for page in 0 1 2; do
  [ "$(response $page user_id)" = "$user_id" ] || fail "answer $page is not the student's"
  [ "$(response $page exam_id)" = "$exam_id" ] || fail "answer $page is not for the exam"
  [ "$(response $page permit_number)" = "$permit" ] || fail "answer $page lacks the permit number"
done
[ "$(response 0 responses)" = "$answer_one" ] || fail "first answer sent as '$(response 0 responses)'"
[ "$(response 1 responses)" = "$answer_two" ] || fail "second answer sent as '$(response 1 responses)'"
[ -z "$(response 2 responses)" ] || fail "an answer for the unanswered question: '$(response 2 responses)'"

# The receipt kept on the computer names the same SHA-256 as the server's log.
receipt_hash=$(sqlite3 :memory: "SELECT json_extract(readfile('$workdir/receipts.jsonl'), '\$.sha256')")
[ -n "$receipt_hash" ] && [ "$receipt_hash" = "$(sqlite3 :memory: "SELECT json_extract(readfile('$submissions'), '\$.sha256')")" ] ||
  fail "the receipt's hash '$receipt_hash' is not the one the server logged"

# What the database keeps.
[ "$(statuses)" = 1,1 ] || fail "the exam is not marked taken and sent"
saved() { sql "$db" "SELECT responses FROM responses_log WHERE exam_id = $exam_id AND user_id = $user_id AND responses = '$1'"; }
[ "$(saved "${answer_one//\'/\'\'}")" = "$answer_one" ] && [ "$(saved "${answer_two//\'/\'\'}")" = "$answer_two" ] ||
  fail "the database does not hold the answers as typed"

# Second start in the same working directory: the remembered pair signs in.
start_app "$workdir" "$workdir/second-run.log"
await_screen 15-second-start sync_succeeded
xdotool key Return                                      # "Close" of the syncing dialog
await_screen 16-remembered-login no_dialog 15-second-start
xdotool key Return                                      # the fields are filled: sign in
await_screen 17-class-list-again no_dialog 16-remembered-login
xdotool key Tab space                                   # "View"
await_screen 18-exam-submitted no_dialog 17-class-list-again
[ "$(statuses)" = 1,1 ] || fail "the second synchronisation lost the exam's statuses"
# "Start Exam" is a blue button; the disabled "Submitted" in its place is grey.
submitted_button=$(button_pixels "$shots/18-exam-submitted.png")
[ "$start_button" -gt 2000 ] && [ "$submitted_button" -lt 500 ] ||
  fail "the exam card still offers an action ($start_button blue pixels before, $submitted_button after)"
xdotool key Tab space                                   # the close button of the title bar
await_screen 19-confirm-exit dialog_open 18-exam-submitted
xdotool key Tab space                                   # past "Cancel" to "Exit"
await_app_end

secrets_absent "after both runs"
echo "1 passed, 0 failed"
