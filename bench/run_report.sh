#!/usr/bin/env bash
# Times the command line's PDF report (`ravelle IN OUT.pdf`) on generated bank statements of
# 10k and 100k transactions: medians of wall and processor seconds and of the peak memory
# (GNU time) over RUNS runs, the pages written, and the targets.
#
# Usage: bench/run_report.sh [RUNS]   (default 3)
# Needs GNU time (scripts/setup-bench.sh) and a build in $BUILD_DIR. Statements go to
# $BENCH_DIR (default /tmp/ravelle-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
runs=${1:-3}
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "run_report.sh: $gnu_time is missing; run scripts/setup-bench.sh" >&2; exit 1; }

cmake --build "$build" --target ravelle generate_statement > /dev/null
generator=$build/bench/generate_statement
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A wall
printf '| Transactions | Pages | Wall s | CPU s | Peak MiB |\n| ---: | ---: | ---: | ---: | ---: |\n'
for count in 10000 100000; do
  file=$out/ofx-sgml-bank-$count.ofx
  [ -f "$file" ] && [ "$file" -nt "$generator" ] || "$generator" ofx-sgml-bank "$count" "$file"
  : > "$work/times"
  for _ in $(seq "$runs"); do
    "$gnu_time" -a -o "$work/times" -f '%e %U %S %M' "$build/src/ravelle" "$file" "$work/report.pdf" 2> /dev/null ||
      { echo "run_report.sh: the conversion of $file failed" >&2; exit 1; }
  done
  wall[$count]=$(awk '{ print $1 }' "$work/times" | median)
  cpu=$(awk '{ print $2 + $3 }' "$work/times" | median)
  peak=$(awk '{ print $4 / 1024 }' "$work/times" | median)
  pages=$(pdfinfo "$work/report.pdf" | awk '/^Pages:/ { print $2 }')
  printf '| %s | %s | %.2f | %.2f | %.0f |\n' "$count" "$pages" "${wall[$count]}" "$cpu" "$peak"
done
awk -v small="${wall[10000]}" -v large="${wall[100000]}" 'BEGIN {
  printf "\ntime(100k) / time(10k) = %.1f (target at most 11); 100k in %.2f s (target at most 10 s)\n", large / small, large }'
