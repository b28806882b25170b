#!/usr/bin/env bash
# Times the command line's conversion into each output format beside CSV (`ravelle -o
# OUT.csv|.xlsx|.json|.qif|.ofx|.journal|.beancount IN`) on generated bank statements of 100k
# and 1M transactions: medians of wall and processor seconds and of the peak memory (GNU
# time) over RUNS runs, and each against the CSV conversion of the same file (target: at most
# twice its time, at most its peak memory plus 20 %).
#
# Usage: bench/run_outputs.sh [RUNS [COUNT...]]   (default 3 runs; 100000 1000000)
# Needs GNU time (scripts/setup-bench.sh) and a build in $BUILD_DIR. Statements go to
# $BENCH_DIR (default /tmp/ravelle-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
runs=${1:-3}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
formats=(csv xlsx json qif ofx journal beancount)
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "run_outputs.sh: $gnu_time is missing; run scripts/setup-bench.sh" >&2; exit 1; }

cmake --build "$build" --target ravelle generate_statement > /dev/null
generator=$build/bench/generate_statement
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '| Transactions | Format | Wall s | CPU s | Peak MiB | Time / CSV | Peak / CSV |\n'
printf '| ---: | --- | ---: | ---: | ---: | ---: | ---: |\n'
for count in "${counts[@]}"; do
  file=$out/ofx-sgml-bank-$count.ofx
  [ -f "$file" ] && [ "$file" -nt "$generator" ] || "$generator" ofx-sgml-bank "$count" "$file"
  for format in "${formats[@]}"; do : > "$work/times-$format"; done
  # The formats take turns run by run, so that a change in the machine's load falls on all.
  for _ in $(seq "$runs"); do
    for format in "${formats[@]}"; do
      "$gnu_time" -a -o "$work/times-$format" -f '%e %U %S %M' \
        "$build/src/ravelle" -o "$work/out.$format" "$file" 2> /dev/null ||
        { echo "run_outputs.sh: the conversion of $file into .$format failed" >&2; exit 1; }
      rm -f "$work/out.$format"
    done
  done
  csv_wall=$(awk '{ print $1 }' "$work/times-csv" | median)
  csv_peak=$(awk '{ print $4 }' "$work/times-csv" | median)
  for format in "${formats[@]}"; do
    wall=$(awk '{ print $1 }' "$work/times-$format" | median)
    cpu=$(awk '{ print $2 + $3 }' "$work/times-$format" | median)
    peak=$(awk '{ print $4 }' "$work/times-$format" | median)
    awk -v n="$count" -v f="$format" -v w="$wall" -v c="$cpu" -v p="$peak" -v cw="$csv_wall" -v cp="$csv_peak" 'BEGIN {
      printf "| %s | %s | %.2f | %.2f | %.0f | %.2f%s | %.2f%s |\n", n, f, w, c, p / 1024,
        w / cw, (w / cw <= 2 ? "" : " (over)"), p / cp, (p / cp <= 1.2 ? "" : " (over)") }'
  done
done
