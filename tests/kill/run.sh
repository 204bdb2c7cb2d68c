#!/usr/bin/env bash
# run.sh: kills real processes with SIGKILL at random moments while they write a data directory
# and proves what survives, with no repair: the log beside the files brings every commit back. Three commands are cut:
#   import   txutil import of COUNT returns into a fresh directory, killed after a random delay;
#   calc     txutil calc of those returns, killed after a random delay;
#   taxdesk  the CALC screen of taxdesk in tmux on a return with 26 W-2s, killed after a random
#            delay from the key that starts it (spread over the time its writes took in an uncut
#            run), or at once after its N-th write to a data file seen through inotify.
# After every kill: txutil check (which brings in what the log holds) must pass, every return must export, the returns the command had finished must be there unchanged
# (import: every return present equals its source and they are returns 1..k; calc and taxdesk:
# after a complete txutil calc, the export equals the one of an uncut run), every return must be
# erasable (kill_erase on a copy) and txutil calc must succeed.
#
# Environment: KILL_TXUTIL, KILL_TAXDESK, KILL_ERASE, KILL_WATCH (the programs), KILL_TMUX;
# TAXDESK_KILL_ROUNDS (kills per command, 20), TAXDESK_KILL_RETURNS (1500),
# TAXDESK_KILL_JOBS (rounds run at once; the processors, at most 8), TAXDESK_KILL_PARTS
# ("import calc taxdesk"), TAXDESK_KILL_SEED (of the random delays; printed),
# TAXDESK_KILL_KEEP (a directory that receives the files and logs of every failed round).
set -u
export LC_ALL=C
unset TMUX TMUX_PANE
: "${KILL_TXUTIL:?}" "${KILL_TAXDESK:?}" "${KILL_ERASE:?}" "${KILL_WATCH:?}"
KILL_TMUX=${KILL_TMUX:-tmux}
for v in KILL_TXUTIL KILL_TAXDESK KILL_ERASE KILL_WATCH; do
  [ -x "${!v}" ] || { echo "kill test: $v=${!v} is not a program" >&2; exit 2; }
  printf -v "$v" '%s' "$(realpath "${!v}")"
done
here=$(cd "$(dirname "$0")" && pwd)
rounds=${TAXDESK_KILL_ROUNDS:-20}
count=${TAXDESK_KILL_RETURNS:-1500}
parts=${TAXDESK_KILL_PARTS:-import calc taxdesk}
jobs=${TAXDESK_KILL_JOBS:-$(nproc 2>/dev/null || echo 2)}
((jobs > 8)) && jobs=8
((jobs < 1)) && jobs=1
seed=${TAXDESK_KILL_SEED:-$((${EPOCHREALTIME/./} % 32768))}
RANDOM=$seed

W=$(mktemp -d "${TMPDIR:-/tmp}/txkill.XXXXXX")
export TMUX_TMPDIR="$W"  # the tmux servers' sockets go with the work directory
cleanup() {
  local s p
  for s in "$W"/sockets/*; do [ -e "$s" ] && "$KILL_TMUX" -L "${s##*/}" kill-server >/dev/null 2>&1; done
  for p in $(jobs -p); do kill -KILL "$p" 2>/dev/null; done
  for p in "$W"/round-*/pid; do
    [ -f "$p" ] && kill -KILL "$(cat "$p")" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$W"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP
mkdir -p "$W/sockets"

die() { echo "kill test: $*" >&2; exit 1; }
now_us() { echo "${EPOCHREALTIME/./}"; }
sleep_us() { sleep "$(printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)))"; }
# random_below VAR N: VAR := a random number 0..N-1 (in this shell, so the seed repeats a run).
random_below() { printf -v "$1" '%d' $((((RANDOM << 15) | RANDOM) % ($2 > 0 ? $2 : 1))); }
copy_data() { mkdir -p "$2" && cp -p "$1"/* "$2"/; }

# An export as one line per return: the reference number, a tab, the return's lines joined by
# \001 (the comma between returns left out).
to_lines() {
  awk '
    function put() { if (cur != "") { sub(/,$/, "", cur); print cur } cur = "" }
    /^  \{"reference": [0-9]+,/ { put(); match($0, /[0-9]+/); cur = substr($0, RSTART, RLENGTH) "\t" $0; next }
    /^\]\}$/ { put(); next }
    cur != "" { cur = cur "\001" $0 }
  ' "$1"
}

# The lines that differ between two one-line returns, for a report.
show_return_diff() {
  diff <(awk -F'\t' -v r="$3" '$1 == r' "$1" | tr '\001' '\n') <(awk -F'\t' -v r="$3" '$1 == r' "$2" | tr '\001' '\n') |
    head -20
}

# ---- one round ----

# Writes the outcome of round R (fields of result) and, on a failure, its report.
note() { echo "$1=$2" >>"$R/result"; }
fail_round() {
  {
    echo "FAIL $round_name (kill $kill_how): $*"
    [ -s "$R/check1.log" ] && { echo "  check after the kill:"; head -8 "$R/check1.log" | sed 's/^/    /'; }
    [ -s "$R/repair.log" ] && { echo "  repair:"; head -40 "$R/repair.log" | sed 's/^/    /'; }
  } >>"$R/report"
  note failed 1
}

# The checks after the kill; kind is import, calc or taxdesk, ref the export to compare with.
verify() {
  local kind=$1 ref=$2 source_lines=$3
  # The check brings in what the log holds, as every open does: the directory must then be
  # sound without a repair.
  if "$KILL_TXUTIL" check "$R/data" >"$R/check1.log" 2>&1; then
    note refused 0
    grep -q "^T91.WAL: " "$R/check1.log" && note recovered 1
  else
    note refused 1
    fail_round "txutil check refuses the directory after the kill: $(head -3 "$R/check1.log" | tr '\n' ' ')"
    return
  fi
  if ! "$KILL_TXUTIL" export "$R/data" >"$R/cut.json" 2>"$R/export.err"; then
    fail_round "txutil export refuses the directory: $(head -5 "$R/export.err" | tr '\n' ' ')"
    return
  fi
  to_lines "$R/cut.json" >"$R/cut.lines"
  if [ "$kind" = import ]; then
    # Every return present equals its source, and they are returns 1..k of the file (those
    # before the one in progress, and that one only when whole).
    local verdict
    verdict=$(awk -F'\t' '
      NR == FNR { src[$1] = $0; next }
      bad { next }
      { ++n
        if ($1 != n) { print "bad return " n " is missing while return " $1 " is present"; bad = 1; next }
        if ($0 != src[$1]) { print "bad return " $1 " differs from its source (" n - 1 " returns before it are whole)"; bad = 1 } }
      END { if (!bad) print "ok " n + 0 }' "$source_lines" "$R/cut.lines")
    if [ "${verdict%% *}" != ok ]; then
      local bad=${verdict#bad return }
      fail_round "${verdict#bad }"
      show_return_diff "$source_lines" "$R/cut.lines" "${bad%% *}" | sed 's/^/    /' >>"$R/report"
      return
    fi
    note verified "${verdict#ok }"
    if grep -qx 'killed=0' "$R/result" && [ "${verdict#ok }" != "$count" ]; then
      fail_round "the import ended before the kill, yet only ${verdict#ok } of $count returns are there"
      return
    fi
  fi
  copy_data "$R/data" "$R/erase"
  if ! "$KILL_ERASE" "$R/erase" >"$R/erase.log" 2>&1; then
    fail_round "the returns cannot all be erased: $(tail -3 "$R/erase.log" | tr '\n' ' ')"
    return
  fi
  rm -rf "$R/erase"
  if ! "$KILL_TXUTIL" calc "$R/data" >"$R/calc.out" 2>"$R/calc.err"; then
    fail_round "txutil calc fails after the repair: $(head -3 "$R/calc.err" | tr '\n' ' ')"
    return
  fi
  [ "$kind" = import ] && return
  if ! "$KILL_TXUTIL" export "$R/data" >"$R/after.json" 2>"$R/export.err"; then
    fail_round "txutil export refuses the directory after txutil calc: $(head -5 "$R/export.err" | tr '\n' ' ')"
    return
  fi
  if ! cmp -s "$ref" "$R/after.json"; then
    to_lines "$R/after.json" >"$R/after.lines"
    local differ
    differ=$(awk -F'\t' 'NR == FNR { ref[$1] = $0; next }
                        { seen[$1] = 1; if (ref[$1] != $0) printf "%s ", $1 }
                        END { for (r in ref) if (!(r in seen)) printf "%s(missing) ", r }' \
      "${ref%.json}.lines" "$R/after.lines")
    fail_round "after the repair and txutil calc, the export differs from the uncut run in returns: ${differ:0:300}"
    local first=${differ%% *}
    show_return_diff "${ref%.json}.lines" "$R/after.lines" "${first%(missing)}" | sed 's/^/    /' >>"$R/report"
    return
  fi
  note verified "$(wc -l <"${ref%.json}.lines")"
}

# Runs a txutil command on $R/data and kills it after delay microseconds.
kill_txutil_after() {
  local delay=$1
  shift
  "$KILL_TXUTIL" "$@" >"$R/cmd.out" 2>"$R/cmd.err" &
  local pid=$!
  echo "$pid" >"$R/pid"
  sleep_us "$delay"
  kill -KILL "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null
  local status=$?
  rm -f "$R/pid"
  if ((status == 137)); then note killed 1; else note killed 0; fi
}

round_import() {
  kill_how="after ${1}us"
  "$KILL_TXUTIL" init "$R/data" >/dev/null || { fail_round "txutil init failed"; return; }
  kill_txutil_after "$1" import "$R/data" "$W/returns.json"
  verify import "" "$W/source.lines"
}

round_calc() {
  kill_how="after ${1}us"
  copy_data "$W/imported" "$R/data"
  kill_txutil_after "$1" calc "$R/data"
  verify calc "$W/calc_ref.json" ""
}

tm() { "$KILL_TMUX" -L "$sock" -f /dev/null "$@"; }
# taxdesk in a tmux server of its own, on return 1 of $R/data, at the menu with CALC typed.
tx_start() {
  sock=txkill-$$-${R##*/}
  : >"$W/sockets/$sock"
  tm new-session -d -x 80 -y 25 -s k -c "$R" \
    "echo \$\$ >'$R/pid'; exec env TXDATA='$R/data' TXPATH='$R/data' '$KILL_TAXDESK' -N1 -STPI" || return 1
  tx_wait 'K00001' && tx_wait 'F1=MENU' || return 1
  tm send-keys -t k F1
  tx_wait 'Code   Description' || return 1
  tm send-keys -t k -l CALC
}
tx_has() { tm capture-pane -p -J -t k 2>/dev/null | grep -qF -- "$1"; }
# What the CALC screen shows once the calculation is done, with remarks or without: its lines
# of Form 1040 under the remarks.
calc_done_text="Form 1040:  Adjusted gross income"
tx_wait() {
  local deadline=$((SECONDS + 30))
  until tx_has "$1"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.02
  done
}
tx_pid() { cat "$R/pid" 2>/dev/null; }
tx_stop() {
  local pid
  pid=$(tx_pid)
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  local deadline=$((SECONDS + 10))
  while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
  tm kill-server >/dev/null 2>&1
  rm -f "$R/pid" "$W/sockets/$sock"
}
# Starts the write watcher on taxdesk (target 0: count only) and waits until it watches.
watch_start() {
  "$KILL_WATCH" "$R/data" "$(tx_pid)" "$1" >"$R/watch.log" 2>&1 &
  watcher=$!
  local deadline=$((SECONDS + 10))
  until grep -qs watching "$R/watch.log"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.01
  done
}

# The CALC screen is started with ENTER and killed with SIGKILL: mode "key" n microseconds
# after ENTER, "write" at once after its n-th write to a data file, "first" n microseconds after
# its first write.
round_taxdesk() {
  local mode=$1 n=$2
  note mode "$mode"
  copy_data "$W/big" "$R/data"
  if ! tx_start; then
    fail_round "taxdesk did not come to the menu: $(tm capture-pane -p -t k 2>/dev/null | head -5 | tr '\n' '|')"
    tx_stop
    return
  fi
  local pid
  pid=$(tx_pid)
  if [ "$mode" != key ]; then
    kill_how="at write $n"
    local target=$n
    [ "$mode" = first ] && kill_how="${n}us after the first write" target="1+$n"
    watch_start "$target" || { fail_round "the write watcher did not start"; tx_stop; return; }
    tm send-keys -t k Enter
    # The watcher kills at its write; past the last write the calculation finishes first.
    local deadline=$((SECONDS + 30))
    while kill -0 "$watcher" 2>/dev/null && ! tx_has "$calc_done_text" && ((SECONDS < deadline)); do
      sleep 0.01
    done
    kill -TERM "$watcher" 2>/dev/null
    wait "$watcher"
  else
    kill_how="${n}us after ENTER"
    tm send-keys -t k Enter
    sleep_us "$n"
  fi
  if grep -qs '^killed' "$R/watch.log" || kill -KILL "$pid" 2>/dev/null; then note killed 1; else note killed 0; fi
  tx_stop
  verify taxdesk "$W/big_ref.json" ""
}

run_round() {
  local part=$1 i=$2 arg=$3 mode=${4:-}
  R="$W/round-$part-$i"
  round_name="$part round $i${mode:+ ($mode)}"
  mkdir -p "$R"
  : >"$R/result"
  case $part in
    import) round_import "$arg" ;;
    calc) round_calc "$arg" ;;
    taxdesk) round_taxdesk "$mode" "$arg" ;;
  esac
  note done 1
  # A passed round keeps nothing; a failed one keeps its logs for the report, and its files
  # in TAXDESK_KILL_KEEP when that names a directory.
  if ! grep -q '^failed=1' "$R/result"; then
    find "$R" -mindepth 1 ! -name result -exec rm -rf {} + 2>/dev/null
  else
    if [ -n "${TAXDESK_KILL_KEEP:-}" ]; then
      mkdir -p "$TAXDESK_KILL_KEEP/${R##*/}" && cp -pr "$R"/. "$TAXDESK_KILL_KEEP/${R##*/}/"
    fi
    rm -rf "$R/data" "$R/erase"
  fi
}

# ---- the uncut reference runs ----

echo "kill test: $rounds kills per command ($parts), $count returns, $jobs at once, seed $seed"
bash "$here/returns.sh" "$count" >"$W/returns.json" || die "the returns could not be made"
"$KILL_TXUTIL" init "$W/imported" >/dev/null || die "txutil init failed"
t0=$(now_us)
"$KILL_TXUTIL" import "$W/imported" "$W/returns.json" >"$W/import.log" 2>&1 || { cat "$W/import.log"; die "the uncut import failed"; }
import_us=$(($(now_us) - t0))
"$KILL_TXUTIL" export "$W/imported" >"$W/source.json" || die "the export of the uncut import failed"
to_lines "$W/source.json" >"$W/source.lines"
(($(wc -l <"$W/source.lines") == count)) || die "the uncut import exports $(wc -l <"$W/source.lines") returns, not $count"
copy_data "$W/imported" "$W/calculated"
t0=$(now_us)
"$KILL_TXUTIL" calc "$W/calculated" >"$W/calc.log" 2>&1 || { tail "$W/calc.log"; die "the uncut calc failed"; }
calc_us=$(($(now_us) - t0))
"$KILL_TXUTIL" export "$W/calculated" >"$W/calc_ref.json" || die "the export of the uncut calc failed"
to_lines "$W/calc_ref.json" >"$W/calc_ref.lines"
# The returns needed the calculation: every one of them changes.
changed=$(awk -F'\t' 'NR == FNR { s[$1] = $0; next } s[$1] != $0' "$W/source.lines" "$W/calc_ref.lines" | wc -l)
((changed == count)) || die "the calculation changed $changed of the $count returns"
copy_data "$W/calculated" "$W/erase-check"
"$KILL_ERASE" "$W/erase-check" >"$W/erase.log" 2>&1 || { cat "$W/erase.log"; die "the returns of the uncut run cannot be erased"; }
rm -rf "$W/erase-check"
echo "kill test: uncut import ${import_us}us, uncut calc ${calc_us}us"

case " $parts " in
  *" taxdesk "*)
    bash "$here/returns.sh" 3 26 >"$W/big.json"
    "$KILL_TXUTIL" init "$W/big" >/dev/null && "$KILL_TXUTIL" import "$W/big" "$W/big.json" >/dev/null ||
      die "the large returns could not be imported"
    # The uncut CALC screen: its writes counted, its time from ENTER to the result shown.
    R="$W/round-taxdesk-ref"
    mkdir -p "$R"
    copy_data "$W/big" "$R/data"
    tx_start || die "taxdesk did not come to the menu: $(tm capture-pane -p -t k 2>/dev/null | head -5 | tr '\n' '|')"
    watch_start 0 || die "the write watcher did not start"
    t0=$(now_us)
    tm send-keys -t k Enter
    tx_wait "$calc_done_text" || die "the CALC screen did not finish"
    screen_us=$(($(now_us) - t0))
    kill -TERM "$watcher"
    wait "$watcher"
    read -r screen_writes first_us last_us < <(awk '/^counted/ { print $2, $5, $7 }' "$R/watch.log")
    [ -n "$screen_writes" ] && ((screen_writes > 0)) || die "the CALC screen wrote nothing: $(cat "$R/watch.log")"
    tm send-keys -t k F1 End Enter
    tx_wait "Exit to Operating System (Y/N)?" || die "no exit question"
    tm send-keys -t k y
    deadline=$((SECONDS + 20))
    while kill -0 "$(tx_pid)" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
    tx_stop
    "$KILL_TXUTIL" check "$R/data" >/dev/null || die "the uncut CALC screen left the directory unsound"
    "$KILL_TXUTIL" calc "$R/data" >"$W/big_calc.log" 2>&1 || die "txutil calc failed after the CALC screen"
    "$KILL_TXUTIL" export "$R/data" >"$W/big_ref.json" || die "the export after the CALC screen failed"
    to_lines "$W/big_ref.json" >"$W/big_ref.lines"
    rm -rf "$R"
    echo "kill test: uncut CALC screen ${screen_us}us to the result, $screen_writes writes seen from ${first_us}us to ${last_us}us"
    # The delays of the kills timed from the key spread over the writes and a little around them.
    key_from=$((first_us * 3 / 4)) key_span=$(((last_us - first_us) * 3 / 2 + first_us / 4 + 1))
    ;;
esac

# ---- the rounds, several at once ----

running=0
for part in $parts; do
  for ((i = 1; i <= rounds; ++i)); do
    case $part in
      import) mode="" && random_below arg $((import_us * 95 / 100)) ;;
      calc) mode="" && random_below arg $((calc_us * 95 / 100)) ;;
      taxdesk)
        case $((i % 3)) in
          1) mode=write && random_below arg "$screen_writes" && arg=$((arg + 1)) ;;
          2) mode=first && random_below arg $(((last_us - first_us) * 5 / 4 + 1)) ;;
          0) mode=key && random_below arg "$key_span" && arg=$((key_from + arg)) ;;
        esac ;;
      *) die "unknown part $part" ;;
    esac
    if ((running >= jobs)); then
      wait -n
      ((--running))
    fi
    run_round "$part" "$i" "$arg" "$mode" &
    ((++running))
  done
done
wait

# ---- counts and reports ----

status=0
printf '%-18s %6s %8s %10s %10s %8s\n' command kills refused recovered verified failed
for part in $parts; do
  for mode in "" write first key; do
    [ "$part" = taxdesk ] && [ -z "$mode" ] && continue
    [ "$part" != taxdesk ] && [ -n "$mode" ] && continue
    kills=0 refused=0 recovered=0 verified=0 failed=0
    for f in "$W/round-$part-"*/result; do
      [ -f "$f" ] || continue
      n=${f%/result}
      n=${n##*-}
      [ "$part" = taxdesk ] && ! grep -qx "mode=$mode" "$f" && continue
      grep -q '^done=1' "$f" || { ((++failed)); echo "$part round $n did not finish" >&2; continue; }
      grep -q '^killed=1' "$f" && ((++kills))
      grep -q '^refused=1' "$f" && ((++refused))
      grep -q '^recovered=1' "$f" && ((++recovered))
      grep -q '^failed=1' "$f" && ((++failed))
      v=$(awk -F= '$1 == "verified" { print $2 }' "$f")
      verified=$((verified + ${v:-0}))
    done
    printf '%-18s %6d %8d %10d %10d %8d\n' "$part${mode:+ ($mode)}" "$kills" "$refused" "$recovered" "$verified" "$failed"
    ((failed > 0)) && status=1
  done
done
for f in "$W"/round-*/report; do
  [ -f "$f" ] && cat "$f"
done
((status == 0)) && echo "kill test: passed" || echo "kill test: FAILED"
exit $status
