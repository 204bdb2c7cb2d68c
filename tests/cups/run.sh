#!/usr/bin/env bash
# A real print spooler behind the default printer port: a private cupsd (its own server root,
# spool, logs and a unix socket in a temporary directory) with a raw queue made the default,
# whose backend copies each job into a file. txutil print with TXLPT1 unset goes through
# "|lp -o raw" into that queue, and what the queue wrote must equal, byte for byte, the same
# pages printed with -o into a file. Exit 77 (skipped) only when cupsd is missing or does not
# start, with the reason; cupsd is stopped at the end whatever happens.
set -uo pipefail

TXUTIL=${CUPS_TXUTIL:?CUPS_TXUTIL names the txutil binary}

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/log/error_log" ] && { echo "--- cupsd error_log (last lines)"; tail -n 20 "$tmp/log/error_log"; }
  exit 1
}

for tool in cupsd lpadmin lp lpstat; do
  command -v "$tool" >/dev/null 2>&1 || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null 2>&1 ||
    skip "$tool is not installed (scripts/deps.sh installs cups and cups-client)"
done
export PATH=$PATH:/usr/sbin
cups_lib=/usr/lib/cups
[ -d "$cups_lib/daemon" ] || skip "no CUPS helper programs in $cups_lib"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/taxdesk_cups.XXXXXX") || fail "no temporary directory"
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
# The spooler's own helpers and filters traverse these directories as its unprivileged user.
chmod 755 "$tmp"
mkdir -p "$tmp/conf" "$tmp/spool" "$tmp/cache" "$tmp/state" "$tmp/log" "$tmp/tmp" "$tmp/out" "$tmp/bin/backend"
chmod 1777 "$tmp/out"

socket=$tmp/cups.sock
cat > "$tmp/conf/cupsd.conf" <<CONF
LogLevel info
Listen $socket
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
# The spooler writes a raw job to a file: URI of its own only through a filter, and a raw job
# has none; so the queue's device is a backend of this test, in a ServerBin of its own beside
# the system's helper programs, that copies the job as it is.
cat > "$tmp/conf/cups-files.conf" <<CONF
ServerRoot $tmp/conf
ServerBin $tmp/bin
RequestRoot $tmp/spool
CacheDir $tmp/cache
StateDir $tmp/state
TempDir $tmp/tmp
ErrorLog $tmp/log/error_log
AccessLog $tmp/log/access_log
PageLog $tmp/log/page_log
CONF
for d in daemon filter notifier monitor cgi-bin driver; do
  [ -e "$cups_lib/$d" ] && ln -s "$cups_lib/$d" "$tmp/bin/$d"
done
cat > "$tmp/bin/backend/tofile" <<'BACKEND'
#!/bin/sh
# Without arguments: the device it offers. With a job: its bytes into the file of the URI.
if [ $# -eq 0 ]; then echo 'file tofile "Unknown" "Job into a file"'; exit 0; fi
out=${DEVICE_URI#tofile:}
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
BACKEND
# Mode 0700: the spooler runs the backend as the owner of the file.
chmod 0700 "$tmp/bin/backend/tofile"

cupsd -f -c "$tmp/conf/cupsd.conf" -s "$tmp/conf/cups-files.conf" > "$tmp/log/cupsd.out" 2>&1 &
cupsd_pid=$!

# The clients talk to this spooler only: its socket, its server root (no lpoptions or
# client.conf of the machine), no default destination of the user.
export CUPS_SERVER=$socket CUPS_SERVERROOT=$tmp/conf HOME=$tmp
unset LPDEST PRINTER TXLPT1 TXLPT2 TXLPT3 TXPATH
running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
for _ in $(seq 100); do
  running && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.1
done
if ! running; then
  why=$(cat "$tmp/log/cupsd.out" 2>/dev/null; tail -n 5 "$tmp/log/error_log" 2>/dev/null)
  skip "a private cupsd does not start here: ${why:-no message}"
fi

queue_file=$tmp/out/queue.prn
lpadmin -p taxdesk_raw -E -v "tofile:$queue_file" || fail "lpadmin could not add the raw queue"
lpadmin -d taxdesk_raw || fail "lpadmin could not make the queue the default"
[ "$(lpstat -d)" = "system default destination: taxdesk_raw" ] || fail "the default queue is: $(lpstat -d)"

# One return, calculated.
data=$tmp/data
cat > "$tmp/return.json" <<'JSON'
{"format": "taxdesk returns", "version": 1, "returns": [
 {"reference": 4, "search_key": "ROE", "taxpayer": {"numeric": {}, "text": "ROE     1                     ANN ROE"},
  "instances": [{"screen": "1040A", "text": "Y"},
                {"screen": "W010", "selector": "A", "numeric": {"12": 2000000, "11": 250000},
                 "text": "AT                           123-45-6789ACME TOOLS"}]}]}
JSON
"$TXUTIL" init "$data" >/dev/null || fail "txutil init"
"$TXUTIL" import "$data" "$tmp/return.json" >/dev/null || fail "txutil import"
"$TXUTIL" calc "$data" 4 >/dev/null || fail "txutil calc"

out=$("$TXUTIL" print "$data" 4 --pages P1040 2>"$tmp/print.err") || fail "txutil print to the printer: $(cat "$tmp/print.err")"
echo "$out"
case $out in
  *" to LPT1 (|lp -o raw)"*) ;;
  *) fail "the printout did not go to the default port: $out" ;;
esac

# The job is done when the spooler holds no job that is not completed.
for _ in $(seq 300); do
  [ -z "$(lpstat -o 2>/dev/null)" ] && [ -n "$(lpstat -W completed -o 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(lpstat -o)" ] || fail "the job did not finish: $(lpstat -o)"
[ -s "$queue_file" ] || fail "the queue wrote nothing"

"$TXUTIL" print "$data" 4 --pages P1040 -o "$tmp/direct.prn" >/dev/null || fail "txutil print -o"
if ! cmp "$queue_file" "$tmp/direct.prn"; then
  fail "the queue's bytes ($(wc -c < "$queue_file")) differ from the print file's ($(wc -c < "$tmp/direct.prn"))"
fi
grep -q "Form 1040" "$queue_file" || fail "the queue's output is not Form 1040"
echo "OK: $(wc -c < "$queue_file") bytes through lp and the spooler, the same as the print file"
