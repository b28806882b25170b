#!/usr/bin/env bash
# Converts every file below DIR (recursively) on its own with ravelle's quiet command line,
# each run with settings of its own (a fresh XDG_CONFIG_HOME) and a time limit, and reports
# per file the outcome, the exit status, the rows written (CSV lines after the header) and
# the seconds taken; then a summary. A crash (a signal), a run over the time limit or any
# other non-zero exit status is a failure, and the script then exits with status 1.
#
# Usage: scripts/corpus-check.sh [--keep OUTDIR] DIR [SECONDS]   (time limit per file, default 60)
# With --keep, each file's CSV and messages are kept as OUTDIR/<path below DIR>.csv and .err,
# so that two builds can be compared file by file (diff -r OLD NEW).
# The build is taken from $BUILD_DIR (default build/).
set -euo pipefail
usage="usage: scripts/corpus-check.sh [--keep OUTDIR] DIR [SECONDS]"
keep=
if [ "${1:-}" = --keep ]; then
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  mkdir -p "$2"
  keep=$(cd "$2" && pwd)
  shift 2
fi
[ $# -ge 1 ] && [ -d "$1" ] || { echo "$usage" >&2; exit 2; }
dir=$(cd "$1" && pwd)
limit=${2:-60}
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target ravelle > /dev/null
ravelle=$(pwd)/$build/src/ravelle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c 0

files=0 failures=0 crashes=0 timeouts=0 empty=0 rows_total=0
printf '%-8s %6s %8s %8s  %s\n' outcome status rows seconds file
while IFS= read -r -d '' file; do
  files=$((files + 1))
  config=$work/config-$files
  mkdir -p "$config"
  rm -f out.csv
  start=$(date +%s%N)
  status=0
  XDG_CONFIG_HOME=$config timeout --kill-after=5 "$limit" "$ravelle" "$file" out.csv \
    > /dev/null 2> stderr || status=$?
  seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
  rows=-
  if [ -f out.csv ]; then
    rows=$(($(wc -l < out.csv) - 1))
    rows_total=$((rows_total + rows))
    [ "$rows" -gt 0 ] || empty=$((empty + 1))
  fi
  if [ "$status" -eq 0 ]; then
    outcome=ok
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    outcome=timeout timeouts=$((timeouts + 1))
  elif [ "$status" -gt 128 ]; then
    outcome="signal$((status - 128))" crashes=$((crashes + 1))
  else
    outcome=failed failures=$((failures + 1))
  fi
  if [ -n "$keep" ]; then
    kept=$keep/${file#"$dir"/}
    mkdir -p "$(dirname "$kept")"
    cp stderr "$kept.err"
    if [ -f out.csv ]; then cp out.csv "$kept.csv"; else rm -f "$kept.csv"; fi
  fi
  printf '%-8s %6s %8s %8s  %s\n' "$outcome" "$status" "$rows" "$seconds" "${file#"$dir"/}"
  # What ravelle said: the first line is enough to see why a file gave no rows.
  [ ! -s stderr ] || printf '         %s\n' "$(head -n 1 stderr | cut -c 1-160)"
done < <(find "$dir" -type f -print0 | sort -z)

echo
echo "files: $files  rows: $rows_total  without rows: $empty  failed: $failures  crashed: $crashes  timed out: $timeouts"
[ $((failures + crashes + timeouts)) -eq 0 ]
