#!/usr/bin/env bash
# Generates OFX statements of 10k, 100k and 1M transactions (once, into $BENCH_DIR) and
# parses each into the model. Usage: bench/run_ofx.sh [KIND ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(ofx-sgml-bank ofx-xml-bank ofx-sgml-card ofx-xml-investment)
mkdir -p "$out"
cmake --build "$build" --target generate_statement bench_ofx_parser > /dev/null
for kind in "${kinds[@]}"; do
  for count in 10000 100000 1000000; do
    file="$out/$kind-$count.ofx"
    [ -f "$file" ] || "$build/bench/generate_statement" "$kind" "$count" "$file"
    "$build/bench/bench_ofx_parser" "$file"
  done
done
