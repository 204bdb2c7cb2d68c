#!/usr/bin/env bash
# The storage benchmark, lio against SQLite (WAL, synchronous=FULL): builds Release into
# build-h3-rel, makes the 10,000 returns of tests/kill/returns.sh, runs bench/storage_bench
# (interleaved pairs, syncs counted in-process, the whole processes also under
# strace -f -c -e trace=fdatasync,fsync) and prints one table: lio, SQLite WAL, ratio.
#
#   bash scripts/bench_storage.sh [--rev REV] [--quick] [storage_bench arguments...]
#
# --rev REV measures the committed tree REV (git archive into build-h3-rel/rev-REV) with the
# benchmark of the working tree copied over it, so a "before" and an "after" run the same
# measures. The Google Benchmark lines go to the log named at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-h3-rel"
rev=""
args=()
while (($#)); do
  case $1 in
    --rev) rev=${2:?--rev needs a revision}; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

if ! command -v strace >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y strace >/dev/null; else sudo apt-get install -y strace >/dev/null; fi
fi

src="$root"
if [ -n "$rev" ]; then
  sha=$(git -C "$root" rev-parse --short "$rev")
  src="$build/rev-$sha/src"
  build="$build/rev-$sha/build"
  rm -rf "$src"
  mkdir -p "$src"
  git -C "$root" archive "$sha" | tar -x -C "$src"
  cp "$root/bench/storage_bench.cpp" "$root/bench/storage.cmake" "$src/bench/"
fi

mkdir -p "$build"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAXDESK_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j8 --target storage_bench >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
[ -x "$build/bench/storage_bench" ] || { echo "storage_bench was not built (SQLite3 or Google Benchmark missing?)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_storage.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash "$root/tests/kill/returns.sh" 10000 >"$work/returns.json"
log="$build/storage_bench.log"
if [ -n "$rev" ]; then what="committed tree $sha"; else what="working tree at $(git -C "$root" rev-parse --short HEAD)"; fi
echo "measuring the $what (source $src, build $build)"
"$build/bench/storage_bench" --json="$work/returns.json" --strace="$(command -v strace)" "${args[@]}" >"$log" 2>&1 ||
  { tail -40 "$log"; exit 1; }
sed -n '/^storage_bench: SQLite/,$p' "$log"
echo
echo "Google Benchmark lines: $log"
