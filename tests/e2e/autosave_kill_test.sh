#!/usr/bin/env bash
# Continuous typing in the real binary, killed with SIGKILL at a random moment, three
# times. The typing never pauses long enough for the idle save, so only the longest
# wait (autosave_max_seconds, 5 here) saves it; at the next look into the database
# the answer holds at least the text as it stood that long before the kill (plus a
# second for the write), and nothing that was not typed.
# Usage: autosave_kill_test.sh MAREVO DEMO_SERVER SCREENSHOT_DIR
set -euo pipefail
source "$(dirname "$0")/x_session.sh" "$1" "$2" "$3"
source "$(dirname "$0")/exam_walk.sh"

longest=5
margin=1
rounds=3

now() { date +%s.%N; }
# earlier A B: A is before B (both seconds since the epoch, with fractions).
earlier() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

start_display 1366x768
start_school_server "$scratch/settings"
printf '\n[exam]\nautosave_idle_seconds = 3\nautosave_max_seconds = %s\n' "$longest" >> "$scratch/settings/marevo.ini"

for round in $(seq "$rounds"); do
  workdir=$scratch/work$round
  db=$workdir/databases/marevo.db
  mkdir -p "$workdir"
  cp "$scratch/settings/marevo.ini" "$workdir/"
  start_app "$workdir" "$workdir/marevo.log"
  walk_to_exam_form "$db"
  click_centre

  typed='' stood=()
  kill_at=$(awk -v s="$(now)" -v r="$RANDOM" 'BEGIN { printf "%.3f", s + 8 + (r % 8000) / 1000 }')
  word=0
  while earlier "$(now)" "$kill_at"; do
    word=$((word + 1))
    xdotool type --delay 15 -- "r${round}w$word "
    typed+="r${round}w$word "
    stood+=("$(now) ${#typed}")
  done
  kill_app
  killed=$(now)

  # The length typed by (kill − longest − margin).
  deadline=$(awk -v k="$killed" -v l="$longest" -v m="$margin" 'BEGIN { printf "%.3f", k - l - m }')
  owed=0
  for entry in "${stood[@]}"; do
    earlier "${entry% *}" "$deadline" && owed=${entry#* }
  done
  stored=$(sql "$db" "SELECT responses FROM responses_log WHERE responses LIKE 'r${round}w1 %'")
  [ "${typed#"$stored"}" != "$typed" ] || [ -z "$stored" ] || fail "round $round stored text that was not typed: '$stored'"
  [ "${#stored}" -ge "$owed" ] ||
    fail "round $round: ${#stored} characters stored, ${owed} were typed ${longest}+${margin} s before the kill"
  echo "round $round: typed ${#typed} characters, ${#stored} stored at the kill, ${owed} owed"
done
echo "1 passed, 0 failed"
