#!/usr/bin/env bash
# Times recognising repeated transactions on a generated bank statement of COUNT rows
# (default 1M): the command line converting it alone, with itself on top (every row
# repeats), with --skip-duplicates, and with a statement of as many new rows on top (the
# same rows under IDs of their own); medians of RUNS runs (default 3) of wall and processor
# seconds and of the peak memory (GNU time). Then bench_repeats does the same through the
# presenter and the window.
#
# Usage: bench/run_repeats.sh [RUNS [COUNT]]
# Needs GNU time (scripts/setup-bench.sh) and a build in $BUILD_DIR. Statements go to
# $BENCH_DIR (default /tmp/ravelle-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
runs=${1:-3}
count=${2:-1000000}
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "run_repeats.sh: $gnu_time is missing; run scripts/setup-bench.sh" >&2; exit 1; }

cmake --build "$build" --target ravelle generate_statement bench_repeats > /dev/null
generator=$build/bench/generate_statement
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

file=$out/ofx-sgml-bank-$count.ofx
other=$out/ofx-sgml-bank-$count-new-ids.ofx
[ -f "$file" ] && [ "$file" -nt "$generator" ] || "$generator" ofx-sgml-bank "$count" "$file"
[ -f "$other" ] && [ "$other" -nt "$file" ] || sed 's/<FITID>/<FITID>NEW-/' "$file" > "$other"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '| Command line | Rows written | Wall s | CPU s | Peak MiB |\n| --- | ---: | ---: | ---: | ---: |\n'
run() {
  local name=$1
  shift
  : > "$work/times"
  for _ in $(seq "$runs"); do
    "$gnu_time" -a -o "$work/times" -f '%e %U %S %M' "$build/src/ravelle" "$@" "$work/out.csv" 2> /dev/null ||
      { echo "run_repeats.sh: $name failed" >&2; exit 1; }
  done
  local rows wall cpu peak
  rows=$(($(wc -l < "$work/out.csv") - 1))
  wall=$(awk '{ print $1 }' "$work/times" | median)
  cpu=$(awk '{ print $2 + $3 }' "$work/times" | median)
  peak=$(awk '{ print $4 / 1024 }' "$work/times" | median)
  printf '| %s | %s | %.2f | %.2f | %.0f |\n' "$name" "$rows" "$wall" "$cpu" "$peak"
}
run "alone" "$file"
run "itself on top" "$file" "$file"
run "itself, --skip-duplicates" --skip-duplicates "$file" "$file"
run "new rows on top" "$file" "$other"
echo
"$build/bench/bench_repeats" "$file" "$other"
