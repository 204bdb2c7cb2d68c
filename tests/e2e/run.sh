#!/usr/bin/env bash
# run.sh CASE: one end-to-end check of the real taxdesk binary in its own tmux server, 80 x 25.
# Environment: E2E_TAXDESK and E2E_TXUTIL (the binaries), E2E_TMUX (tmux), E2E_TIMEOUT (seconds).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

# Exit through the menu: F1, End (the last entry, EXIT), Enter.
open_exit_prompt() {
  keys F1
  wait_for "Code   Description"
  keys End
  wait_for "EXIT "
  keys Enter
  wait_for "Exit to Operating System (Y/N)?"
}

# From any screen of an empty data directory: TPI through the menu, then a new return with
# that reference number, past the "not on file" notice.
open_new_return() {
  keys F1
  wait_for "Code   Description"
  type_text "TPI"; keys Enter
  wait_for "*** No Tax Returns on File ***"
  type_text "$1"; keys Enter
  wait_for "You have selected a reference number which is not on file."
  keys x
  wait_gone "You have selected a reference number"
}

case_signon() {
  make_data
  start_shell
  launch
  wait_signon
  expect_text_at 0 71 "1991 s1.2"
  local rule
  rule=$(printf '─%.0s' $(seq 80))
  [ "$(row 1)" = "$rule" ] || fail "row 1 is not a rule of 80 \"─\": \"$(row 1)\""
  expect_has "F1=MENU    F5=PGUP    F6=PGDN"
  [ "$(row 23 | sed 's/^ *//')" = "F1=MENU    F5=PGUP    F6=PGDN" ] || fail "row 23 is not the key bar: \"$(row 23)\""
  format_is '#{alternate_on}' 1 || fail "the program does not use the alternate screen"
  running || fail "taxdesk is not running on the sign-on screen"
}

case_menu_code() {
  make_data
  start_shell
  launch
  wait_signon
  keys F1
  wait_for "Code   Description"
  expect_has "SIGN   Sign-on Message"
  type_text "W2T"
  keys Enter
  wait_text_at 0 0 "W2T   W-2 Form Totals"
  # A data screen with no return selected: the taxpayer list, then the message, each closed
  # with ESC.
  wait_for "No Tax Returns on File"
  keys Escape
  wait_for "YOU MUST SELECT"
  keys Escape
  wait_gone "YOU MUST SELECT"
  expect_text_at 0 71 "1991 s1.2"
  expect_lacks "Code   Description"
  # ESC in the menu leaves it on the page it was opened from.
  keys F1
  wait_for "Code   Description"
  keys Escape
  wait_gone "Code   Description"
  expect_text_at 0 0 "W2T   W-2 Form Totals"
}

case_paging() {
  make_data
  start_shell
  launch
  wait_signon
  keys F1
  wait_for "Code   Description"
  type_text "W2X"
  keys Enter
  wait_text_at 0 0 "W2X "
  # A data screen with no return selected: the taxpayer list, then the message, each closed
  # with ESC.
  wait_for "No Tax Returns on File"
  keys Escape
  wait_for "YOU MUST SELECT"
  keys Escape
  wait_gone "YOU MUST SELECT"
  # The next entry of the table after W2X, and back again; PgDn and PgUp do the same.
  keys F6
  wait_text_at 0 0 "OI "
  keys F5
  wait_text_at 0 0 "W2X "
  keys NPage
  wait_gone "W2X "
  keys PPage
  wait_text_at 0 0 "W2X "
  # From the sign-on page, F5 wraps to the end of the table and F6 comes back.
  keys F1
  wait_for "Code   Description"
  type_text "SIGN"
  keys Enter
  wait_text_at 0 0 "TAXDESK  1991"
  keys F6
  wait_text_at 0 0 "Disclaimer"
  keys F5
  wait_text_at 0 0 "TAXDESK  1991"
}

case_exit_no_yes() {
  make_data
  start_shell
  launch
  wait_signon
  open_exit_prompt
  keys N
  wait_gone "Exit to Operating System (Y/N)?"
  running || fail "N ended the program"
  expect_has "EXIT  Exit to DOS"
  # Still alive and answering keys: back to the sign-on page through the menu.
  keys F1
  wait_for "Code   Description"
  type_text "SIGN"
  keys Enter
  wait_signon
  open_exit_prompt
  keys Y
  expect_ended_restored 0
  expect_data_sound
}

# A new return entered on the Taxpayer Information screen is there after a restart: in the
# list, by its search key, and opened directly from the command line.
case_enter_return() {
  make_data
  start_shell
  launch
  wait_signon
  open_new_return 7
  type_text "smith"; keys Enter
  type_text "JOHN SMITH"; keys Enter
  type_text "123-45-6789"; keys Enter
  keys Enter Enter Enter Enter Enter
  type_text "JOHN"; keys Enter
  keys Enter Enter Enter
  type_text "1"; keys Enter
  keys F6
  wait_text_at 0 0 "W2 "
  keys F1 End Enter
  wait_for "Exit to Operating System (Y/N)?"
  keys y
  expect_ended_restored 0
  expect_data_sound
  type_text "clear"; keys Enter
  wait_gone "AFTER-"
  E2E_RUN=2 launch -N7 -STPI
  wait_text_at 2 0 "00007  JOHN SMITH"
  expect_has "SMITH"
  keys F2
  wait_for "->SMITH       7  JOHN SMITH"
  keys Escape
  wait_for "YOU MUST SELECT A TAXPAYER"
  keys Escape
  keys F1 End Enter
  wait_for "Exit to Operating System (Y/N)?"
  keys y
  E2E_RUN=2 expect_ended_restored 0
}

case_ctrl_c() {
  make_data
  start_shell
  launch
  wait_signon
  keys C-c
  # Keys after Ctrl-C still reach the program: it is alive and reading.
  keys F6
  wait_text_at 0 0 "Disclaimer"
  running || fail "Ctrl-C ended the program"
  keys F1
  wait_for "Code   Description"
  keys C-c
  keys Escape
  wait_gone "Code   Description"
  running || fail "Ctrl-C in the screen menu ended the program"
  open_exit_prompt
  keys C-c
  keys N
  wait_gone "Exit to Operating System (Y/N)?"
  running || fail "Ctrl-C at the exit question ended the program"
}

case_sigterm() {
  make_data
  start_shell
  launch
  wait_signon
  keys F1
  wait_for "Code   Description"
  kill -TERM "$(taxdesk_pid)"
  expect_ended_restored 1
  expect_data_sound
}

case_resize() {
  make_data
  start_shell
  launch
  wait_signon
  tm resize-window -t e2e -x 70 -y 25
  wait_for "Please enlarge the terminal"
  expect_lacks "F1=MENU    F5=PGUP    F6=PGDN"
  tm resize-window -t e2e -x 80 -y 20
  wait_for "Please enlarge the terminal"
  tm resize-window -t e2e -x 80 -y 25
  wait_gone "Please enlarge the terminal"
  wait_signon
  # Larger than 80 x 25 is fine too: the program keeps to the top-left 80 x 25.
  tm resize-window -t e2e -x 100 -y 30
  wait_for "F1=MENU    F5=PGUP    F6=PGDN"
  expect_lacks "Please enlarge the terminal"
  expect_text_at 0 71 "1991 s1.2"
  running || fail "taxdesk ended on a resize"
  keys F6
  wait_text_at 0 0 "Disclaimer"
}

# Colour SGR parameters in `capture-pane -e` output, leaving out those of plain text: white and
# default foreground (37, 39), black and default background (40, 49).
colour_codes() {
  grep -oE $'\e\\[[0-9;]*m' | tr -d '\033[m' | tr ';' '\n' | grep -E '^(3[0-68]|4[1-68]|9[0-7]|10[0-7])$' | sort -u
}

case_monochrome() {
  make_data
  start_shell
  launch
  wait_signon
  local colour
  colour=$(screen_sgr | colour_codes)
  [ -n "$colour" ] || fail "the colour start shows no colours"
  open_exit_prompt
  keys Y
  expect_ended_restored 0
  tm send-keys -t "$E2E_PANE" -l -- "clear"
  keys Enter
  wait_gone "AFTER-42"
  E2E_RUN=mono launch -B
  wait_signon
  local mono
  mono=$(screen_sgr | colour_codes)
  [ -z "$mono" ] || fail "-B shows colours: $(echo "$mono" | tr '\n' ' ')"
  # The key bar stands out in reverse video instead.
  screen_sgr | sed -n 24p | grep -qE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m' || fail "the key bar of -B is not in reverse video"
}

case_missing_options() {
  make_data
  rm -f "$E2E_DATA/TOPTN.DAT"
  start_shell
  launch
  wait_for "File I/O error 1100"
  running || fail "taxdesk ended before the message was read"
  keys Escape
  expect_ended_restored 1
  # The reason stays on the shell's screen after the program has gone.
  expect_has "taxdesk: File I/O error 1100"
}

case_second_instance() {
  make_data
  start_shell
  launch
  wait_signon
  local first=$E2E_PANE
  new_shell_window 1
  # A second taxdesk on the same data directory is refused and says why.
  E2E_PANE="e2e:1.0" E2E_RUN=second launch
  E2E_PANE="e2e:1.0" E2E_RUN=second expect_ended_restored 1
  E2E_PANE="e2e:1.0" expect_has "is in use by another TAXDESK"
  # The first one goes on, unharmed, and ends normally.
  running || fail "the first taxdesk ended"
  keys F6
  wait_text_at 0 0 "Disclaimer"
  open_exit_prompt
  keys Y
  expect_ended_restored 0
  expect_data_sound
  # Once it has ended, the data directory is free again.
  E2E_PANE="e2e:1.0" E2E_RUN=third launch
  E2E_PANE="e2e:1.0" wait_signon
  E2E_PANE=$first
}

# A W-2 typed on the W-2 screen: its letter at the prompt, the owner, the employer, then the
# six amounts.
enter_w2() {
  local letter=$1 owner=$2 employer=$3
  shift 3
  keys F6
  wait_for "or press F2 for lookup."
  type_text "$letter"; keys Enter
  wait_gone "or press F2 for lookup."
  type_text "$owner"; keys Enter Enter Enter
  type_text "$employer"; keys Enter Enter Enter
  local amount
  for amount in "$@"; do
    type_text "$amount"; keys Enter
  done
  wait_for "$employer"
  keys F5
  wait_text_at 0 0 "TPI "
}

case_calc_joint() {
  make_data
  start_shell
  launch -N1 -STPI
  wait_signon
  open_new_return 1
  type_text "jones"; keys Enter
  type_text "BOB & ANN JONES"; keys Enter
  type_text "111-22-3333"; keys Enter
  type_text "1 MAIN ST"; keys Enter
  type_text "222-33-4444"; keys Enter
  type_text "SPRINGFIELD"; keys Enter Enter Enter
  type_text "BOB"; keys Enter Enter
  type_text "ANN"; keys Enter Enter
  type_text "2"; keys Enter
  enter_w2 T T "ACME CORP" 40000 5000 40000 2480 40000 580
  enter_w2 S S "BETA INC" 20000 1500 20000 1240 20000 290
  # Both exemption boxes on the Form 1040 exemptions screen.
  keys F1
  wait_for "Code   Description"
  type_text "E"; keys Enter
  wait_text_at 0 0 "E     1040 Exemptions"
  type_text "Y"; keys Enter
  type_text "Y"; keys Enter
  keys F1
  wait_for "Code   Description"
  type_text "CALC"; keys Enter
  # 3,080 of the 9,580 was not withheld and no Form 2210 is entered: its remark is the one.
  wait_for "You may owe a penalty, complete Form 2210 to find out."
  expect_has "Adjusted gross income         60,000"
  expect_has "Taxable income                50,000"
  expect_has "Total tax          9,580"
  expect_has "Payments           6,500"
  expect_has "Amount you owe                 3,080"
  # The tax computation screen shows the same lines.
  keys F1
  wait_for "Code   Description"
  type_text "T"; keys Enter
  wait_text_at 0 0 "T     1040 Tax Computation"
  expect_has "Taxable income (line 35 less line 36) ....................        50,000"
  open_exit_prompt
  keys y
  expect_ended_restored 0
  expect_data_sound
  # The batch calculation finds the return calculated and writes nothing.
  "$E2E_TXUTIL" calc "$E2E_DATA" >"$E2E_TMP/calc.log" 2>&1 || { cat "$E2E_TMP/calc.log" >&2; fail "txutil calc failed"; }
  grep -qF "calculated 1 return, 0 records written" "$E2E_TMP/calc.log" || { cat "$E2E_TMP/calc.log" >&2; fail "txutil calc changed the calculated return"; }
}

# Form 1040 of a calculated return printed as a proof into a file named at the file prompt.
case_print_file() {
  make_data
  start_shell
  launch
  wait_signon
  open_new_return 3
  type_text "brown"; keys Enter
  type_text "MARY BROWN"; keys Enter
  type_text "555-66-7777"; keys Enter
  keys Enter Enter Enter Enter Enter
  type_text "MARY"; keys Enter
  keys Enter Enter Enter
  type_text "1"; keys Enter
  # Printing before the calculation is refused.
  keys F1
  wait_for "Code   Description"
  type_text "P1040"; keys Enter
  wait_text_at 0 0 "P1040"
  keys F4
  wait_for "CALCULATION MUST BE DONE BEFORE PRINTING"
  keys Escape
  wait_gone "CALCULATION MUST BE DONE"
  keys F1
  wait_for "Code   Description"
  type_text "CALC"; keys Enter
  wait_for "Adjusted gross income"
  keys F1
  wait_for "Code   Description"
  type_text "P1040"; keys Enter
  wait_text_at 0 0 "P1040"
  keys F4
  wait_for "Select: P=Printer, S=Screen, O=file Overwrite, A=file Append, ESC=cancel"
  keys o
  wait_for "FILE NAME (or ESC):"
  type_text "form.prn"; keys Enter
  wait_for "Enter: I=IRS, P=PROOF:"
  keys p
  wait_gone "Enter: I=IRS, P=PROOF:"
  wait_text_at 0 0 "P1040"
  [ -f "$E2E_TMP/form.prn" ] || fail "no print file form.prn"
  grep -qF "MARY" "$E2E_TMP/form.prn" || { cat -A "$E2E_TMP/form.prn" | head -20 >&2; fail "the print file lacks the return's name"; }
  grep -qF "555-66-7777" "$E2E_TMP/form.prn" || fail "the print file lacks the social security number"
  [ "$(stat -c %a "$E2E_TMP/form.prn")" = 600 ] || fail "the print file is not owner-only"
  [ "$(grep -c $'\f' "$E2E_TMP/form.prn")" = 2 ] || fail "the print file does not hold two pages"
  open_exit_prompt
  keys y
  expect_ended_restored 0
  expect_data_sound
}

# Form 1040 of a calculated return on the dot-matrix printer: the values file, the graphic
# printer started in the program's place (found along PATH), its bit-image bytes in the
# printer's file, and the program back on PRDOT of the same return with the values file gone.
# E2E_GRAFORM names the graphic printer.
printed_to_the_end() {
  local tail
  tail=$(tail -c 7 "$1" | od -An -tx1 | tr -d ' \n')
  [ "${tail:4}" = 1b410c1b32 ] || [ "$tail" = 1b410c1b320d0c ]
}
running_program_is() { [ "$(readlink -f "/proc/$1/exe")" = "$(readlink -f "$2")" ]; }

case_print_dot_matrix() {
  : "${E2E_GRAFORM:?E2E_GRAFORM must name the graform binary}"
  make_data
  start_shell
  local lpt="$E2E_TMP/lpt1.out"
  : >"$lpt"
  type_text "export PATH='$(dirname "$E2E_GRAFORM")':\"\$PATH\" TXLPT1='$lpt'"; keys Enter
  launch -N1 -STPI
  wait_signon
  open_new_return 1
  type_text "smith"; keys Enter
  type_text "JOE SMITH"; keys Enter
  type_text "333-44-5555"; keys Enter
  keys Enter Enter Enter Enter Enter
  type_text "JOE"; keys Enter
  keys Enter Enter Enter
  type_text "1"; keys Enter
  enter_w2 T T "ACME CORP" 30000 4000 30000 1860 30000 435
  keys F1
  wait_for "Code   Description"
  type_text "CALC"; keys Enter
  wait_for "Adjusted gross income         30,000"
  keys F1
  wait_for "Code   Description"
  type_text "PRDOT"; keys Enter
  wait_text_at 0 0 "PRDOT"
  keys F4
  wait_for "Select: P=Printer, S=Screen, O=file Overwrite, A=file Append, ESC=cancel"
  keys p
  wait_for "MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT"
  local before
  before=$(taxdesk_pid)
  keys Enter
  wait_gone "MOUNT FORM IN PRINTER"
  # The graphic printer's ending sequence closes the printer's file (with its eject when the
  # eject did not come first), then the same process becomes taxdesk again on PRDOT.
  E2E_TIMEOUT=60 poll printed_to_the_end "$lpt" || fail "the printer file has no ending sequence: $(tail -c 8 "$lpt" | od -An -tx1)"
  E2E_TIMEOUT=30 poll running_program_is "$before" "$E2E_TAXDESK" || fail "taxdesk did not come back"
  wait_text_at 0 0 "PRDOT"
  local start
  start=$(head -c 4 "$lpt" | od -An -tx1 | tr -d ' \n')
  case $start in
    0d1b3300|0d0c*) ;;
    *) fail "the printer file does not start with the page codes: $start" ;;
  esac
  [ "$(stat -c %s "$lpt")" -gt 20000 ] || fail "the printer file holds only $(stat -c %s "$lpt") bytes"
  [ "$(grep -c $'\eL' "$lpt")" -gt 0 ] || fail "the printer file holds no bit-image pass"
  [ ! -e "$E2E_DATA/GRAFORM.TXT" ] || fail "the values file is still there"
  keys F1
  wait_for "Code   Description"
  type_text "TPI"; keys Enter
  wait_for "JOE SMITH"
  open_exit_prompt
  keys y
  expect_ended_restored 0
  expect_data_sound
}

name=${1:?usage: run.sh CASE}
declare -F "case_$name" >/dev/null || { echo "unknown case $name" >&2; exit 2; }
"case_$name"
echo "PASS: $name"
