#!/usr/bin/env bash
# suspend.sh CASE: Ctrl-Z of the real taxdesk binary in its own tmux server, 80 x 25, once under
# a job-control shell and once as the terminal's own command, where no shell takes the job.
# Environment as for run.sh: E2E_TAXDESK, E2E_TXUTIL, E2E_TMUX, E2E_TIMEOUT.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

rule=$(printf '─%.0s' $(seq 80))

# The whole sign-on screen is on the terminal: title, version label, rule and key bar.
expect_signon_whole() {
  expect_text_at 0 0 "TAXDESK  1991"
  expect_text_at 0 71 "1991 s1.2"
  [ "$(row 1)" = "$rule" ] || fail "row 1 is not a rule of 80 \"─\": \"$(row 1)\""
  [ "$(row 23 | sed 's/^ *//')" = "F1=MENU    F5=PGUP    F6=PGDN" ] || fail "row 23 is not the key bar: \"$(row 23)\""
}

stat_of() { ps -o stat= -p "$(taxdesk_pid)" 2>/dev/null | tr -d ' '; }
stopped() { case "$(stat_of)" in T*) return 0 ;; *) return 1 ;; esac; }
not_stopped() { running && ! stopped; }

# Under bash: Ctrl-Z stops the program and gives the shell its screen back; fg brings the
# program's screen back whole, and it goes on.
case_ctrl_z_job() {
  make_data
  start_shell
  launch
  wait_signon
  keys C-z
  wait_for "Stopped"
  poll stopped || fail "taxdesk was not stopped by Ctrl-Z (state $(stat_of))"
  poll format_is '#{alternate_on}' 0 || fail "the alternate screen was not left for the shell"
  format_is '#{cursor_flag}' 1 || fail "the cursor was left hidden for the shell"
  expect_has "./go ''"   # the shell's lines from before the start
  type_text "fg"; keys Enter
  poll format_is '#{alternate_on}' 1 || fail "fg did not bring the program's screen back"
  wait_text_at 0 71 "1991 s1.2"
  poll not_stopped || fail "taxdesk does not run after fg (state $(stat_of))"
  expect_signon_whole
  format_is '#{cursor_flag}' 0 || fail "the cursor is shown on the sign-on screen after fg"
  keys F6
  wait_text_at 0 0 "Disclaimer"
  keys F1 End Enter
  wait_for "Exit to Operating System (Y/N)?"
  keys y
  # The launch line's "echo EXIT" ran at the stop (148); the status of fg is the program's.
  poll ended || fail "taxdesk did not end after EXIT"
  type_text 'echo EXIT=$?'; keys Enter
  expect_ended_restored 0
  expect_data_sound
}

# As the window's own command there is no shell to take the job: the stop is discarded. The
# program says so with a beep, its screen is back whole without a key, and keys still work.
case_ctrl_z_no_shell() {
  make_data
  write_go
  tm new-session -d -x 80 -y 25 -s e2e -c "$E2E_TMP" "./go ''" || fail "tmux did not start"
  tm set-option -t e2e remain-on-exit on >/dev/null
  # Another window in front, so that tmux marks the program's window when it beeps.
  tm new-window -d -t e2e:1 "sleep 600"
  tm select-window -t e2e:1
  poll test -s "$E2E_TMP/pid" || fail "taxdesk was not started"
  wait_signon
  format_is '#{window_bell_flag}' 0 || fail "the window rang before Ctrl-Z"
  keys C-z
  poll format_is '#{window_bell_flag}' 1 || fail "Ctrl-Z with no shell to stop to was not answered"
  poll format_is '#{alternate_on}' 1 || fail "the program's screen was not entered again"
  running || fail "taxdesk ended on Ctrl-Z"
  ! stopped || fail "taxdesk is stopped with no shell to continue it"
  expect_signon_whole
  # The cells that do not change between the pages are on the terminal too.
  keys F6
  wait_text_at 0 0 "Disclaimer"
  expect_text_at 0 71 "1991 s1.2"
  [ "$(row 1)" = "$rule" ] || fail "row 1 is not a rule after paging: \"$(row 1)\""
  expect_has "F1=MENU    F5=PGUP    F6=PGDN"
  # A second Ctrl-Z is answered the same way.
  keys C-z F5
  wait_text_at 0 0 "TAXDESK  1991"
  expect_signon_whole
  keys F1 End Enter
  wait_for "Exit to Operating System (Y/N)?"
  keys y
  # The pane's end, not the process's: tmux may leave its child unreaped for a while.
  poll format_is '#{pane_dead}' 1 || fail "taxdesk did not end after EXIT"
  expect_data_sound
}

name=${1:?usage: suspend.sh CASE}
declare -F "case_$name" >/dev/null || { echo "unknown case $name" >&2; exit 2; }
"case_$name"
echo "PASS: $name"
