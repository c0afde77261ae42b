# Sourced after x_session.sh: the demo school's student, exam and passwords, and
# the walk of a fresh start with the keyboard from the syncing dialog to an open
# exam, and the sign-in of a later start, with a screenshot of every screen on the way.

api_key=marevo-demo1
username=student1
password=Maple-2041
user_id=101
exam_password=alg-start-11
exam_id=1   # Algebra Midterm, open now, in the student's first class
permit=2024001

# walk_to_exam_form DATABASE: from a just started app whose database has never been
# synchronised: close the syncing dialog, sign in with "Remember me", open the first
# class and start its first exam through the declaration.
walk_to_exam_form() {
  local db=$1
  await_screen 01-syncing-dialog sync_succeeded
  xdotool key Return                                  # "Close" of the syncing dialog
  await_screen 02-login no_dialog 01-syncing-dialog
  xdotool type -- "$username"
  xdotool key Tab
  xdotool type -- "$password"
  xdotool key Tab Tab space                           # past the show-password button, tick "Remember me"
  await_screen 03-login-filled no_dialog
  xdotool key Tab space                               # "Sign in"
  await_screen 04-class-list no_dialog 03-login-filled
  [ "$(sql "$db" 'SELECT COUNT(*) FROM remembered_credentials')" = 1 ] || fail "the credentials were not remembered"
  xdotool key Tab space                               # "View" of the first class, Mathématiques 10-A
  await_screen 05-exam-list no_dialog 04-class-list
  xdotool key Tab Tab space                           # past the close button to "Start Exam"
  await_screen 06-declaration dialog_open 05-exam-list
  xdotool type -- "$exam_password"
  xdotool key Tab
  xdotool type -- "$permit"
  await_screen 07-declaration-filled dialog_open
  xdotool key Return                                  # "Agree & Start Exam"
  await_screen 08-exam-form no_dialog 07-declaration-filled
}

# sign_in_to_exam_list NAME [USERNAME PASSWORD]: a later start, up to the first class's
# exams, with the screenshots NAME-*. The form holds the last remembered pair: it signs
# in as it is, or with USERNAME and PASSWORD typed over it ("Remember me" stays ticked).
sign_in_to_exam_list() {
  await_screen "$1-syncing" sync_succeeded
  xdotool key Return                                  # "Close" of the syncing dialog
  await_screen "$1-login" no_dialog "$1-syncing"
  if [ $# -eq 3 ]; then
    xdotool key ctrl+a
    xdotool type -- "$2"
    xdotool key Tab
    xdotool type -- "$3"                              # the first key replaces the remembered password
  fi
  xdotool key Return                                  # sign in
  await_screen "$1-class-list" no_dialog "$1-login"
  xdotool key Tab space                               # "View" of the first class, Mathématiques 10-A
  await_screen "$1-exam-list" no_dialog "$1-class-list"
}
