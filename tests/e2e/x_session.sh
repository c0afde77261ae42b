# Sourced by the end-to-end scripts with their arguments, MAREVO and DEMO_SERVER (the
# two binaries) and, optionally, SHOTS (where the screenshots go, emptied of earlier
# ones; a caller that passes none sets `shots` itself): a virtual X display, the demo
# school server and waits on what can be seen from outside the app (database rows,
# the screen itself). It keeps everything in a private `scratch` folder, removed on
# exit once the app, the server and the display are stopped.
marevo=$1
server=$2
if [ -n "${3:-}" ]; then
  shots=$3
  mkdir -p "$shots"
  rm -f "$shots"/*.png
fi
export QT_QPA_PLATFORM=xcb
scratch=$(mktemp -d)
export XDG_DATA_HOME=$scratch/home   # the key of the remembered password, per user
trap 'stop_session; rm -rf "$scratch"' EXIT

# Says what failed, with the end of every log of the session (the app's, the
# server's, the display's), and ends the script.
fail() {
  echo "FAIL: $*" >&2
  local log
  find "$scratch" -name '*.log' -print0 | while IFS= read -r -d '' log; do
    echo "--- $log" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# start_display WIDTHxHEIGHT: an Xvfb of that size on a free display number, with
# the keyboard of answer_letters.xkb.
start_display() {
  local size=$1
  screen_width=${size%x*}
  screen_height=${size#*x}
  screen_area=$((screen_width * screen_height))
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3> "$scratch/display" 2> "$scratch/xvfb.log" &
  display_pid=$!
  wait_until 30 "the virtual display" test -s "$scratch/display"
  DISPLAY=":$(cat "$scratch/display")"
  export DISPLAY
  # Without -noreset the server would drop this keyboard when its last client left.
  xkbcomp -w 0 "$(dirname "${BASH_SOURCE[0]}")/answer_letters.xkb" "$DISPLAY" 2> /dev/null
  xkbcomp "$DISPLAY" - 2> /dev/null | grep ntilde > /dev/null || fail "the keyboard with accented letters did not load"
}

# start_school_server CONFIG_DIR [OPTION...]: the demo server with its sample school
# on a free port, its data in the scratch folder; it writes CONFIG_DIR/marevo.ini.
# The options (faults) go to the server.
start_school_server() {
  local config_dir=$1
  shift
  "$server" --port 0 --data-dir "$scratch/server-data" --write-config "$config_dir" "$@" > "$scratch/server.log" 2>&1 &
  server_pid=$!
  wait_until 30 "the demo server" test -f "$config_dir/marevo.ini"
}

server_listens() { (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }

# restart_school_server CONFIG_DIR [OPTION...]: the same server (port, certificates,
# submissions) started again with these options instead.
restart_school_server() {
  local port
  port=$(sed -n 's|^base_url=https://localhost:\([0-9]*\)$|\1|p' "$1/marevo.ini")
  kill "$server_pid" && wait "$server_pid" 2> /dev/null || true
  shift
  "$server" --port "$port" --data-dir "$scratch/server-data" "$@" >> "$scratch/server.log" 2>&1 &
  server_pid=$!
  wait_until 30 "the demo server to listen again" server_listens "$port"
}

stop_session() {
  local pid
  for pid in "${app_pid:-}" "${server_pid:-}" "${display_pid:-}"; do
    if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; fi
  done
  app_pid='' server_pid='' display_pid=''
}

# start_app WORKDIR LOG: the real binary in WORKDIR; waits for its window.
start_app() {
  (cd "$1" && exec "$marevo") > "$2" 2>&1 &
  app_pid=$!
  wait_until 60 "the Marevo window" window_shown
}

window_shown() { xdotool search --onlyvisible --name '^Marevo$' > /dev/null 2>&1; }

app_ended() { ! kill -0 "$app_pid" 2> /dev/null; }

# kill_app: ends the app at once with SIGKILL, as a crash or a power cut would.
kill_app() {
  kill -9 "$app_pid"
  wait "$app_pid" 2> /dev/null || true
  app_pid=
}

# await_app_end: waits for the app to close its window and end, and checks it ended well.
await_app_end() {
  wait_until 60 "the app to end" app_ended
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" = 0 ] || fail "the app ended with status $status"
}

# sql DATABASE QUERY: one value, or empty when the database or table is not there yet.
sql() { sqlite3 -batch -noheader "$1" "$2" 2> /dev/null || true; }

# A raw dump of the screen: quick to take and to compare byte by byte.
capture() { xwd -root -silent > "$1"; }

# changed_less_than A B BYTES: fewer than BYTES bytes differ between two captures.
changed_less_than() {
  [ "$({ cmp -l "$1" "$2" || true; } | head -n "$3" | wc -l)" -lt "$3" ]
}

# A modal dialog darkens everything behind it, so the screen as a whole turns grey.
dialog_open() { [ "$(convert "$1" -colorspace gray -format '%[fx:mean < 0.75]' info:)" = 1 ]; }
no_dialog() { ! dialog_open "$1"; }

# colour_pixels CAPTURE COLOUR: how many pixels of a capture have about that colour.
colour_pixels() {
  convert "$1" -fill black -fuzz 4% +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean * w * h)]' info:
}
# How many pixels of a capture have the colour of the app's raised buttons.
button_pixels() { colour_pixels "$1" '#1565C0'; }
# Whether the syncing dialog shows its success mark: the synchronisation (and the
# delivery after it) has ended and "Close" is there to take the Return key. While it
# fetches, the dialog can hold still long enough to look settled.
sync_succeeded() { dialog_open "$1" && [ "$(colour_pixels "$1" '#2E7D32')" -gt 300 ]; }

# await_screen NAME CONDITION [BEFORE]: waits until the screen holds still for half a
# second (no animation, no spinner; a blinking cursor or a ticking countdown count
# as still), meets CONDITION (a function of a capture) and differs in a large part
# (a new page or dialog) from the screen kept earlier as BEFORE; keeps it as
# NAME.png in `shots`.
await_screen() {
  local name=$1 condition=$2 before=${3:+$scratch/$3.xwd} deadline=$((SECONDS + 120))
  local now=$scratch/now.xwd last=$scratch/$name.xwd calm=0
  capture "$last"
  while :; do
    [ "$SECONDS" -lt "$deadline" ] || { convert "$last" "$shots/$name-timeout.png"; fail "timed out waiting for the screen '$name'"; }
    sleep 0.2
    capture "$now"
    if changed_less_than "$last" "$now" $((screen_area / 300)); then
      calm=$((calm + 1))
    else
      calm=0
    fi
    mv "$now" "$last"
    [ "$calm" -ge 2 ] || continue
    if "$condition" "$last" && { [ -z "$before" ] || ! changed_less_than "$before" "$last" $((screen_area / 50)); }; then
      break
    fi
    calm=0
  done
  convert "$last" "$shots/$name.png"
}

# click_centre: a click in the middle of the screen, where the answer field of a
# question page is at every screen size.
click_centre() { xdotool mousemove $((screen_width / 2)) $((screen_height / 2)) click 1; }
