#!/usr/bin/env bash
# Generates QIF files of 10k, 100k and 1M records (once, into $BENCH_DIR), parses each into
# the model, then times the date recognition alone. Usage: bench/run_qif.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
mkdir -p "$out"
cmake --build "$build" --target generate_statement bench_qif_parser bench_convert_date > /dev/null
for count in 10000 100000 1000000; do
  file="$out/qif-bank-$count.qif"
  [ -f "$file" ] || "$build/bench/generate_statement" qif-bank "$count" "$file"
  "$build/bench/bench_qif_parser" "$file"
done
"$build/bench/bench_convert_date"
