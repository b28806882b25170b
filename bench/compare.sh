#!/usr/bin/env bash
# Times ravelle's quiet conversion of generated statements to CSV (100k and 1M transactions;
# OFX SGML, OFX XML and QIF), the JavaScript ofx-js library (through bench/ofxjs_to_csv.js)
# beside it on the 100k OFX statements, and, on a statement of 50k transactions, libofx's
# ofxdump, the Python ofxparse library (through bench/ofxparse_to_csv.py) and ofx-js beside
# it. Prints, for each program and file, the medians of wall and processor time over several
# runs and the peak memory (GNU time), then the ratios and the targets.
#
# Usage: bench/compare.sh [RUNS [OTHER_RUNS]]   (defaults 3 and 3; OTHER_RUNS counts the
# runs on the 50k statement, where ofxdump and ofxparse take about a minute each)
# With BASELINE set to another build's ravelle (an older commit, say), that program takes
# turns with this one on the 100k and 1M statements, and the speed-up is printed.
# Needs: scripts/setup-bench.sh (ofxdump, ofxparse, Node.js with ofx-js in bench/ofx-js,
# GNU time) and a build in $BUILD_DIR.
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
node=$(command -v node) && (cd bench/ofx-js && npm ls --depth=0 > /dev/null 2>&1) ||
  { echo "compare.sh: node or ofx-js is missing; run scripts/setup-bench.sh" >&2; exit 1; }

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

# run_once KEY OUTPUT COMMAND...: runs COMMAND once (stdout to OUTPUT) and keeps its figures
# under KEY. The programs compared take turns, run by run, so that a change in the load of a
# shared machine falls on all of them alike.
#
# On a virtual machine the first touch of memory that the host has not backed yet is slow
# (zeroing 1 GB took from 0.1 s to 10 s), and which program gets such memory depends on the
# order of the runs. So before each run 2 GiB are touched and freed: every program starts on
# memory that is backed, as it would be on a machine of its own.
run_once() {
  local key=$1 output=$2
  shift 2
  /usr/bin/python3 -c 'b = bytearray(2 << 30); b[::4096] = bytes(len(b) // 4096)'
  # GNU time gives the processor time and the peak; the wall time is taken here, to the
  # microsecond, since its own is rounded to 10 ms (a fifteenth of a 100k conversion).
  local start end
  start=$(date +%s%N)
  "$gnu_time" -o "$work/time" -f '%U %S %M' "$@" > "$output" 2> "$work/stderr" ||
    { echo "compare.sh: $key failed:" >&2; tail -n 5 "$work/stderr" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.6f", ns / 1e9 }') $(cat "$work/time")" \
    >> "$work/times-$key"
}

# report PROGRAM KEY [FILE]: one table row of the medians kept under KEY (FILE names the
# statement when KEY does not); the wall seconds also go into seconds[KEY].
report() {
  local times=$work/times-$2
  seconds[$2]=$(awk '{ print $1 }' "$times" | median)
  printf '%-9s %-24s %6s %9.3f %9.2f %9.0f\n' "$1" "${3:-$2}" "$(wc -l < "$times")" "${seconds[$2]}" \
    "$(awk '{ print $2 + $3 }' "$times" | median)" "$(awk '{ print $4 / 1024 }' "$times" | median)"
}

# data_rows FILE: the lines of a CSV file after its header line.
data_rows() { echo $(($(wc -l < "$1") - 1)); }

declare -A seconds
printf '%-9s %-24s %6s %9s %9s %9s\n' program file runs wall_s cpu_s peak_MiB
for kind in ofx-sgml-bank ofx-xml-bank qif-bank; do
  small=$(statement "$kind" 100000)
  large=$(statement "$kind" 1000000)
  for ((run = 0; run < runs; run++)); do
    run_once "$kind-100000" /dev/null "$ravelle" "$small" "$work/small.csv"
    if [[ $kind == ofx-* ]]; then
      run_once "ofxjs-$kind-100000" /dev/null "$node" bench/ofxjs_to_csv.js "$small" "$work/ofxjs.csv"
    fi
    run_once "$kind-1000000" /dev/null "$ravelle" "$large" "$work/large.csv"
    if [ -n "${BASELINE:-}" ]; then
      run_once "baseline-$kind-100000" /dev/null "$BASELINE" "$small" "$work/baseline.csv"
      run_once "baseline-$kind-1000000" /dev/null "$BASELINE" "$large" "$work/baseline.csv"
    fi
  done
  report ravelle "$kind-100000"
  report ravelle "$kind-1000000"
  echo "          rows written: $(data_rows "$work/small.csv"), $(data_rows "$work/large.csv")"
  if [ -n "${BASELINE:-}" ]; then
    report baseline "baseline-$kind-100000" "$kind-100000"
    report baseline "baseline-$kind-1000000" "$kind-1000000"
  fi
  if [[ $kind == ofx-* ]]; then
    report ofx-js "ofxjs-$kind-100000" "$kind-100000"
    echo "          rows written: $(data_rows "$work/ofxjs.csv")"
  fi
done

file=$(statement ofx-sgml-bank 50000)
for ((run = 0; run < other_runs; run++)); do
  run_once ravelle-50k /dev/null "$ravelle" "$file" "$work/out.csv"
  run_once ofxdump-50k "$work/dump.txt" /usr/bin/ofxdump "$file"
  run_once ofxparse-50k /dev/null /usr/bin/python3 bench/ofxparse_to_csv.py "$file" "$work/ofxparse.csv"
  run_once ofxjs-50k /dev/null "$node" bench/ofxjs_to_csv.js "$file" "$work/ofxjs.csv"
done
report ravelle ravelle-50k ofx-sgml-bank-50000
echo "          rows written: $(data_rows "$work/out.csv")"
report ofxdump ofxdump-50k ofx-sgml-bank-50000
echo "          transactions dumped: $(grep -c '^ofx_proc_transaction' "$work/dump.txt")"
report ofxparse ofxparse-50k ofx-sgml-bank-50000
echo "          rows written: $(data_rows "$work/ofxparse.csv")"
report ofx-js ofxjs-50k ofx-sgml-bank-50000
echo "          rows written: $(data_rows "$work/ofxjs.csv")"

echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0) ? a / b : 0 }'; }
for kind in ofx-sgml-bank ofx-xml-bank qif-bank; do
  echo "time(1M)/time(100k) $kind: $(ratio "${seconds[$kind-1000000]}" "${seconds[$kind-100000]}") (target <= 11)"
done
echo "100k OFX SGML: ofx-js/ravelle $(ratio "${seconds[ofxjs-ofx-sgml-bank-100000]}" "${seconds[ofx-sgml-bank-100000]}") (target >= 20)"
# The target was set on SGML, the file that ofx-js turns into XML with text substitutions
# before parsing; on XML it parses straight away.
echo "100k OFX XML: ofx-js/ravelle $(ratio "${seconds[ofxjs-ofx-xml-bank-100000]}" "${seconds[ofx-xml-bank-100000]}") (no target)"
echo "50k: ofxdump/ravelle $(ratio "${seconds[ofxdump-50k]}" "${seconds[ravelle-50k]}"), ofxparse/ravelle $(ratio "${seconds[ofxparse-50k]}" "${seconds[ravelle-50k]}") (target >= 100)"
if [ -n "${BASELINE:-}" ]; then
  for kind in ofx-sgml-bank ofx-xml-bank qif-bank; do
    echo "$kind: baseline/ravelle 100k $(ratio "${seconds[baseline-$kind-100000]}" "${seconds[$kind-100000]}"), 1M $(ratio "${seconds[baseline-$kind-1000000]}" "${seconds[$kind-1000000]}") (target >= 3 on 1M)"
  done
fi
printf '1M OFX to CSV: SGML %.2f s, XML %.2f s (target <= 4 s, peak <= 2560 MiB)\n' \
  "${seconds[ofx-sgml-bank-1000000]}" "${seconds[ofx-xml-bank-1000000]}"
