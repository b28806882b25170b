#!/usr/bin/env bash
# Times ravelle's quiet conversion of generated statements to CSV (100k and 1M transactions;
# OFX SGML, OFX XML and QIF), and, on a statement of 50k transactions, libofx's ofxdump and
# the Python ofxparse library (through bench/ofxparse_to_csv.py) beside it. Prints, for each
# program and file, the medians of wall and processor time over several runs and the peak
# memory (GNU time), then the ratios and the targets.
#
# Usage: bench/compare.sh [RUNS [OTHER_RUNS]]   (defaults 3 and 3)
# Needs: scripts/setup-bench.sh (ofxdump, ofxparse, GNU time) and a build in $BUILD_DIR.
# Files go to $BENCH_DIR (default /tmp/ravelle-bench); a file older than the generator is
# written again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=${BENCH_DIR:-/tmp/ravelle-bench}
runs=${1:-3}
other_runs=${2:-3}
gnu_time=/usr/bin/time
for tool in "$gnu_time" /usr/bin/ofxdump /usr/bin/python3; do
  [ -x "$tool" ] || { echo "compare.sh: $tool is missing; run scripts/setup-bench.sh" >&2; exit 1; }
done
/usr/bin/python3 -c 'import ofxparse' 2> /dev/null ||
  { echo "compare.sh: ofxparse is missing; run scripts/setup-bench.sh" >&2; exit 1; }

cmake --build "$build" --target ravelle generate_statement > /dev/null
generator=$build/bench/generate_statement
ravelle=$build/src/ravelle
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of its own: QIF dates month first, as the generator writes them.
mkdir -p "$work/config/Tamberlin"
printf '[MAIN]\ninputdateformat=0\n' > "$work/config/Tamberlin/Ravelle.ini"
export XDG_CONFIG_HOME=$work/config

# statement KIND COUNT: the generated file's name, written when missing or out of date.
statement() {
  local extension=ofx
  [[ $1 == qif-* ]] && extension=qif
  local file=$out/$1-$2.$extension
  [ -f "$file" ] && [ "$file" -nt "$generator" ] || "$generator" "$1" "$2" "$file"
  echo "$file"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME LABEL RUNS OUTPUT COMMAND...: runs COMMAND (stdout to OUTPUT) RUNS times and
# prints one table row; leaves the median wall seconds in $wall.
measure() {
  local name=$1 label=$2 count=$3 output=$4
  shift 4
  : > "$work/times"
  for ((run = 0; run < count; run++)); do
    "$gnu_time" -o "$work/time" -f '%e %U %S %M' "$@" > "$output" 2> "$work/stderr" ||
      { echo "compare.sh: $name failed on $label:" >&2; tail -n 5 "$work/stderr" >&2; exit 1; }
    cat "$work/time" >> "$work/times"
  done
  wall=$(awk '{ print $1 }' "$work/times" | median)
  local cpu peak
  cpu=$(awk '{ print $2 + $3 }' "$work/times" | median)
  peak=$(awk '{ print $4 / 1024 }' "$work/times" | median)
  printf '%-9s %-24s %6s %9.2f %9.2f %9.0f\n' "$name" "$label" "$count" "$wall" "$cpu" "$peak"
}

# data_rows FILE: the lines of a CSV file after its header line.
data_rows() { echo $(($(wc -l < "$1") - 1)); }

printf '%-9s %-24s %6s %9s %9s %9s\n' program file runs wall_s cpu_s peak_MiB
declare -A seconds
for kind in ofx-sgml-bank ofx-xml-bank qif-bank; do
  for count in 100000 1000000; do
    file=$(statement "$kind" "$count")
    measure ravelle "$kind-$count" "$runs" /dev/null "$ravelle" "$file" "$work/out.csv"
    seconds[$kind-$count]=$wall
    echo "          rows written: $(data_rows "$work/out.csv")"
  done
done

small=$(statement ofx-sgml-bank 50000)
measure ravelle ofx-sgml-bank-50000 "$runs" /dev/null "$ravelle" "$small" "$work/out.csv"
ravelle50k=$wall
measure ofxdump ofx-sgml-bank-50000 "$other_runs" "$work/dump.txt" /usr/bin/ofxdump "$small"
ofxdump50k=$wall
echo "          transactions dumped: $(grep -c '^ofx_proc_transaction' "$work/dump.txt")"
measure ofxparse ofx-sgml-bank-50000 "$other_runs" /dev/null \
  /usr/bin/python3 bench/ofxparse_to_csv.py "$small" "$work/ofxparse.csv"
ofxparse50k=$wall
echo "          rows written: $(data_rows "$work/ofxparse.csv")"

echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0) ? a / b : 0 }'; }
for kind in ofx-sgml-bank ofx-xml-bank qif-bank; do
  echo "time(1M)/time(100k) $kind: $(ratio "${seconds[$kind-1000000]}" "${seconds[$kind-100000]}") (target <= 11)"
done
echo "50k: ofxdump/ravelle $(ratio "$ofxdump50k" "$ravelle50k"), ofxparse/ravelle $(ratio "$ofxparse50k" "$ravelle50k") (target >= 100)"
echo "1M OFX to CSV: SGML ${seconds[ofx-sgml-bank-1000000]} s, XML ${seconds[ofx-xml-bank-1000000]} s (target <= 4 s, peak <= 2560 MiB)"
