#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and fuzzes one of them.
# Usage: scripts/fuzz.sh TARGET [SECONDS]   (TARGET: amount, match, ofx_parser, ...)
# New findings land in fuzz/corpus-TARGET/ (ignored by git); copy a crash that you fix
# into fuzz/corpus/TARGET/ so that the replay test keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-600}
scripts/setup.sh
CC=clang CXX=clang++ BUILD_DIR=build-fuzz BUILD_TYPE=RelWithDebInfo \
  scripts/build.sh -DRAVELLE_FUZZ=ON -DRAVELLE_BENCH=OFF -DRAVELLE_TESTS=OFF > /dev/null
mkdir -p "fuzz/corpus-$target"
exec build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
  -timeout=20 -print_final_stats=1 "fuzz/corpus-$target" "fuzz/corpus/$target"
