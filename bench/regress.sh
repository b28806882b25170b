#!/usr/bin/env bash
# Guards against a release slower than the one before it: builds an older commit of the
# program beside this tree and times both command lines on the same generated statements, in
# paired runs (older, newer, older, newer, ...) so that a busy machine slows both alike.
# Prints, per work, the medians of wall seconds, processor seconds and peak memory of each
# and their ratios (newer / older). A benchmark, not a test: nothing fails on a ratio.
#
# Usage: bench/regress.sh [COMMIT [RUNS [COUNT...]]]
#   COMMIT  the older build (default: the commit named in bench/baseline)
#   RUNS    paired runs per work (default 5)
#   COUNT   transactions per statement (default 100000 1000000)
# The works: CSV, XLSX and PDF conversion of a bank statement, and the statement converted
# with a copy of itself on top (every row repeats; an older build without repeat detection
# simply loads twice the rows). A work that the older build cannot do (a format it does not
# write) shows n/a.
# The older tree and its build go to $REGRESS_DIR (default /tmp/ravelle-regress), the
# statements to $BENCH_DIR (default /tmp/ravelle-bench); this tree's build is $BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(cat bench/baseline)}
runs=${2:-5}
counts=("${@:3}")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
build=${BUILD_DIR:-build}
data=${BENCH_DIR:-/tmp/ravelle-bench}
older=${REGRESS_DIR:-/tmp/ravelle-regress}
[ -x /usr/bin/time ] || { echo "GNU time is missing (scripts/setup-bench.sh installs it)" >&2; exit 1; }

revision=$(git rev-parse --verify "$base^{commit}")
if [ "$(cat "$older/revision" 2> /dev/null)" != "$revision" ]; then
  rm -rf "$older"
  mkdir -p "$older/src"
  git archive "$revision" | tar -x -C "$older/src"
  echo "$revision" > "$older/revision"
fi
cmake -S "$older/src" -B "$older/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DRAVELLE_TESTS=OFF -DRAVELLE_BENCH=OFF > /dev/null
cmake --build "$older/build" --parallel 2 --target ravelle > /dev/null
cmake --build "$build" --parallel 2 --target ravelle generate_statement > /dev/null
older_ravelle=$older/build/src/ravelle
newer_ravelle=$(pwd)/$build/src/ravelle

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

# One run: wall and processor seconds and peak kilobytes, on one line; nothing when the
# program wrote no output (the last argument).
measure() {
  rm -f "${@: -1}"
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" > /dev/null 2>&1 || true
  [ -f "${@: -1}" ] || return 0
  awk 'END { printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME ARGS...: ARGS with the output last, run by both programs in turn.
compare() {
  local name=$1
  shift
  : > "$work/older"
  : > "$work/newer"
  for ((run = 0; run < runs; ++run)); do
    measure "$older_ravelle" "$@" >> "$work/older"
    measure "$newer_ravelle" "$@" >> "$work/newer"
  done
  if [ ! -s "$work/older" ] || [ ! -s "$work/newer" ]; then
    printf '%-26s n/a (not written by the %s build)\n' "$name" \
      "$([ -s "$work/older" ] && echo newer || echo older)"
    return
  fi
  local columns=() column
  for column in 1 2 3; do
    local a b
    a=$(cut -d' ' -f"$column" "$work/older" | median)
    b=$(cut -d' ' -f"$column" "$work/newer" | median)
    columns+=("$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')")
  done
  printf '%-26s %8s %8s %6sx %8s %8s %6sx %10s %10s %6sx\n' "$name" "${columns[@]}"
}

echo "older: $revision"
echo "newer: $(git rev-parse HEAD)$(git diff --quiet HEAD || echo ' (with uncommitted changes)')"
printf '%-26s %8s %8s %7s %8s %8s %7s %10s %10s %7s\n' work wall_old wall_new ratio \
  cpu_old cpu_new ratio kib_old kib_new ratio
mkdir -p "$data"
for count in "${counts[@]}"; do
  statement=$data/ofx-sgml-bank-$count.ofx
  [ -f "$statement" ] || "$build/bench/generate_statement" ofx-sgml-bank "$count" "$statement"
  cp "$statement" "$work/again.ofx"
  for format in csv xlsx pdf; do
    compare "$count $format" "$statement" "$work/out.$format"
  done
  compare "$count repeats csv" "$statement" "$work/again.ofx" "$work/out.csv"
done
