#!/usr/bin/env bash
# Times recognising repeated transactions on statements of COUNT rows (default 1M), made from
# a generated bank statement, in one or more shapes (default: all):
#   distinct  the generated statement; the other one has the same rows under IDs of their own
#   alike     every row of one day, one amount and one payee, without IDs; the other one has
#             another payee
#   same-id   the alike rows, all under one transaction ID; the other one under another ID
# For each shape the command line converts the statement alone, with the other one on top
# (nothing repeats: a plain load of twice the rows), with itself on top (every row repeats)
# and the same with --skip-duplicates; medians of RUNS runs (default 3) of wall and
# processor seconds and of the peak memory (GNU time). Then bench_repeats does the same
# through the presenter and the window.
#
# Usage: bench/run_repeats.sh [RUNS [COUNT [SHAPE...]]]
# Needs GNU time (scripts/setup-bench.sh) and a build in $BUILD_DIR. Statements go to
# $BENCH_DIR (default /tmp/ravelle-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
runs=${1:-3}
count=${2:-1000000}
shift $(($# < 2 ? $# : 2))
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(distinct alike same-id)
for shape in "${shapes[@]}"; do
  case $shape in
    distinct | alike | same-id) ;;
    *) echo "run_repeats.sh: no shape $shape" >&2; exit 2 ;;
  esac
done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "run_repeats.sh: $gnu_time is missing; run scripts/setup-bench.sh" >&2; exit 1; }

cmake --build "$build" --target ravelle generate_statement bench_repeats > /dev/null
generator=$build/bench/generate_statement
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

generated=$out/ofx-sgml-bank-$count.ofx
[ -f "$generated" ] && [ "$generated" -nt "$generator" ] || "$generator" ofx-sgml-bank "$count" "$generated"

# derive TARGET SED_ARGS...: TARGET from the generated statement, unless it is newer already.
derive() {
  local target=$1
  shift
  [ -f "$target" ] && [ "$target" -nt "$generated" ] || sed "$@" "$generated" > "$target"
}
alike=(-e 's/<TRNTYPE>.*/<TRNTYPE>DEBIT/' -e 's/<DTPOSTED>.*/<DTPOSTED>20170101/'
       -e 's/<TRNAMT>.*/<TRNAMT>-4.50/' -e 's/<NAME>.*/<NAME>Coffee/' -e '/<CHECKNUM>/d'
       -e '/<MEMO>/d')
# statement_pair SHAPE: the shape's statement and its other one, made when missing.
statement_pair() {
  local base=$out/ofx-sgml-bank-$count
  case $1 in
    distinct)
      derive "$base-new-ids.ofx" -e 's/<FITID>/<FITID>NEW-/'
      echo "$generated" "$base-new-ids.ofx" ;;
    alike)
      derive "$base-alike.ofx" "${alike[@]}" -e '/<FITID>/d'
      derive "$base-alike-other.ofx" "${alike[@]}" -e '/<FITID>/d' -e 's/<NAME>.*/<NAME>Tea/'
      echo "$base-alike.ofx" "$base-alike-other.ofx" ;;
    same-id)
      derive "$base-same-id.ofx" "${alike[@]}" -e 's/<FITID>.*/<FITID>SAME/'
      derive "$base-same-id-other.ofx" "${alike[@]}" -e 's/<FITID>.*/<FITID>OTHER/'
      echo "$base-same-id.ofx" "$base-same-id-other.ofx" ;;
  esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
  printf '| %s | %s | %s | %.2f | %.2f | %.0f |\n' "$shape" "$name" "$rows" "$wall" "$cpu" "$peak"
}

printf '| Shape | Command line | Rows written | Wall s | CPU s | Peak MiB |\n'
printf '| --- | --- | ---: | ---: | ---: | ---: |\n'
for shape in "${shapes[@]}"; do
  read -r file other <<< "$(statement_pair "$shape")"
  run "alone" "$file"
  run "other on top" "$file" "$other"
  run "itself on top" "$file" "$file"
  run "itself, --skip-duplicates" --skip-duplicates "$file" "$file"
done
for shape in "${shapes[@]}"; do
  read -r file other <<< "$(statement_pair "$shape")"
  echo
  echo "$shape:"
  "$build/bench/bench_repeats" "$file" "$other"
done
