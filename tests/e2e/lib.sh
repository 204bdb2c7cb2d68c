# Helpers of the end-to-end checks: a private tmux server with one 80 x 25 window running a
# plain shell, a fresh data directory, polling of the pane for expected text, and clean-up
# (server killed, program ended, directory removed) on every way out. Sourced by run.sh.

export LC_ALL=C.UTF-8
unset TMUX TMUX_PANE

: "${E2E_TAXDESK:?E2E_TAXDESK must name the taxdesk binary}"
: "${E2E_TXUTIL:?E2E_TXUTIL must name the txutil binary}"
E2E_TMUX=${E2E_TMUX:-tmux}
E2E_TIMEOUT=${E2E_TIMEOUT:-10}   # seconds any one expected screen may take to appear

E2E_SOCKET="txe2e-$$-${RANDOM}"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/txe2e.XXXXXX")
E2E_DATA="$E2E_TMP/data"
export TMUX_TMPDIR="$E2E_TMP"   # the server's socket lives, and goes, with the temporary folder
E2E_PANE="e2e:0.0"
E2E_CASE_FAILED=0

tm() { "$E2E_TMUX" -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  local pidfile
  tm kill-server >/dev/null 2>&1
  for pidfile in "$E2E_TMP"/pid*; do
    [ -f "$pidfile" ] || continue
    local pid
    pid=$(cat "$pidfile" 2>/dev/null)
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
    fi
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 2' INT TERM HUP

# The screen as tmux shows it, one line per row (trailing blanks dropped by tmux).
screen() { tm capture-pane -p -t "${1:-$E2E_PANE}"; }
# The screen with its attributes as escape sequences.
screen_sgr() { tm capture-pane -p -e -t "${1:-$E2E_PANE}"; }
# Row r (0-based) of the screen.
row() { screen "${2:-$E2E_PANE}" | sed -n "$(($1 + 1))p"; }
# A tmux format of the pane, such as #{alternate_on}.
pane_format() { tm display-message -p -t "${2:-$E2E_PANE}" "$1"; }

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen >&2 2>/dev/null
  echo "----------------" >&2
  exit 1
}

# Polls until the test command "$@" succeeds, at most E2E_TIMEOUT seconds.
poll() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while ! "$@"; do
    if ((SECONDS >= deadline)); then return 1; fi
    sleep 0.05
  done
  return 0
}

# Text anywhere on the screen, a line that the terminal wrapped counted as one.
screen_has() { tm capture-pane -p -J -t "${2:-$E2E_PANE}" | grep -qF -- "$1"; }
screen_lacks() { ! screen_has "$@"; }
# Text at a 0-based column of a 0-based row, counted in characters.
text_at() {
  local line
  line=$(row "$1" "${4:-$E2E_PANE}")
  [ "${line:$2:${#3}}" = "$3" ]
}
format_is() { [ "$(pane_format "$1" "${3:-$E2E_PANE}")" = "$2" ]; }

wait_for() { poll screen_has "$1" "${2:-$E2E_PANE}" || fail "\"$1\" did not appear within ${E2E_TIMEOUT}s"; }
wait_gone() { poll screen_lacks "$1" "${2:-$E2E_PANE}" || fail "\"$1\" did not go away within ${E2E_TIMEOUT}s"; }
wait_text_at() {
  poll text_at "$1" "$2" "$3" "${4:-$E2E_PANE}" ||
    fail "row $1 does not hold \"$3\" at column $2 within ${E2E_TIMEOUT}s: \"$(row "$1" "${4:-$E2E_PANE}")\""
}
expect_text_at() { text_at "$@" || fail "row $1 does not hold \"$3\" at column $2: \"$(row "$1" "${4:-$E2E_PANE}")\""; }
expect_has() { screen_has "$@" || fail "\"$1\" is not on the screen"; }
expect_lacks() { screen_lacks "$@" || fail "\"$1\" is on the screen"; }

keys() { tm send-keys -t "$E2E_PANE" "$@"; }
type_text() { tm send-keys -t "$E2E_PANE" -l -- "$1"; }

# A fresh data directory in E2E_DATA, made by `txutil init`.
make_data() {
  "$E2E_TXUTIL" init "$E2E_DATA" >"$E2E_TMP/init.log" 2>&1 || { cat "$E2E_TMP/init.log" >&2; fail "txutil init failed"; }
  [ -f "$E2E_DATA/TOPTN.DAT" ] || fail "the fresh data directory has no TOPTN.DAT"
}

# ./go NAME ARGS...: runs taxdesk on the data directory, recording its process id in pidNAME.
write_go() {
  cat >"$E2E_TMP/go" <<EOF
#!/bin/sh
n=\$1; shift
echo \$\$ >"$E2E_TMP/pid\$n"
export TXDATA="$E2E_DATA" TXPATH="$E2E_DATA"
exec "$E2E_TAXDESK" "\$@"
EOF
  chmod +x "$E2E_TMP/go"
}

# Starts the tmux server with window e2e:0 running a shell whose prompt is "e2e$ ".
start_shell() {
  write_go
  tm new-session -d -x 80 -y 25 -s e2e -c "$E2E_TMP" \
    "env PS1='e2e\$ ' HISTFILE=/dev/null bash --norc --noprofile" || fail "tmux did not start"
  tm set-option -t e2e remain-on-exit on >/dev/null
  wait_for 'e2e$'
}

# Another window of the same server, with the same shell; prints its pane name.
new_shell_window() {
  tm new-window -t e2e -c "$E2E_TMP" "env PS1='e2e\$ ' HISTFILE=/dev/null bash --norc --noprofile"
  local pane="e2e:$1.0"
  wait_for 'e2e$' "$pane"
}

# launch [ARGS...]: starts taxdesk from the shell of pane E2E_PANE; the shell prints
# "EXIT=<status>" when it ends.
launch() {
  local name=${E2E_RUN:-}
  rm -f "$E2E_TMP/pid$name"
  tm send-keys -t "$E2E_PANE" -l -- "./go '$name' $*; echo EXIT=\$?"
  tm send-keys -t "$E2E_PANE" Enter
  poll test -s "$E2E_TMP/pid$name" || fail "taxdesk was not started"
}
taxdesk_pid() { cat "$E2E_TMP/pid${E2E_RUN:-}"; }
running() { kill -0 "$(taxdesk_pid)" 2>/dev/null; }
ended() { ! running; }

# The sign-on screen as a fresh start shows it.
wait_signon() {
  wait_text_at 0 71 "1991 s1.2"
  wait_for "F1=MENU    F5=PGUP    F6=PGDN"
}

# After taxdesk ended with the given status: the shell is back on the normal screen, its
# earlier lines restored, the cursor shown and the colours reset for what comes next.
expect_ended_restored() {
  local status=$1
  wait_for "EXIT=$status"
  poll ended || fail "taxdesk still runs after EXIT=$status"
  poll format_is '#{alternate_on}' 0 || fail "the alternate screen was not left"
  format_is '#{cursor_flag}' 1 || fail "the cursor was left hidden"
  expect_has "./go '${E2E_RUN:-}'"   # the shell's screen from before the start is back
  type_text "echo AFTER-\$((6*7))"
  keys Enter
  wait_for "AFTER-42"
  # The line the shell writes next carries no attribute left over from the program.
  local line
  line=$(screen_sgr | grep -F "AFTER-42" | grep -vF 'echo')
  [ "$line" = "AFTER-42" ] || fail "attributes left after the program: $(printf '%q' "$line")"
}

# The data directory passes `txutil check` (nothing left half-written or modified).
expect_data_sound() {
  "$E2E_TXUTIL" check "$E2E_DATA" >"$E2E_TMP/check.log" 2>&1 || { cat "$E2E_TMP/check.log" >&2; fail "txutil check finds the data directory unsound"; }
}
