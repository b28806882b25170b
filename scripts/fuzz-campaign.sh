#!/usr/bin/env bash
# Fuzzes every target for a total time, one fuzzer at a time at idle priority, in slices
# taken in turn: each target gets fuzzed early, and a campaign stopped halfway leaves every
# target about equally far along.
#
# Usage: scripts/fuzz-campaign.sh SECONDS_PER_TARGET SLICE_SECONDS [TARGET...]
#   TARGET: amount, match, ofx_parser, ... (all of fuzz/fuzz_*.cpp when none is named)
#
# The fuzzers are built first as scripts/fuzz.sh builds them (into build-fuzz/, or
# $BUILD_DIR). Each slice runs libFuzzer on the working corpus fuzz/corpus-TARGET/ with the
# seeds of fuzz/corpus/TARGET/, and appends a line to the log (fuzz-campaign.log, or
# $FUZZ_CAMPAIGN_LOG): time, target, seconds, executed units, and "ok" or the fuzzer's exit
# status. The log is also the campaign's memory: started again with the same log, a
# campaign goes on where it stopped.
#
# Findings (crash-*, leak-*, timeout-*, oom-*) go to fuzz-artifacts/TARGET/, with the
# fuzzer's output beside them; a target that found something is left out until its fuzzer
# is rebuilt. Copy a finding that you fix into fuzz/corpus/TARGET/ under a name that says
# what it found. At the end, keep the working corpus minimised in the repository:
#   build-fuzz/fuzz/fuzz_TARGET -merge=1 fuzz/corpus/TARGET fuzz/corpus-TARGET
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  sed -n '6,7p' "$0" | sed 's/^# //' >&2
  exit 2
fi
total=$1
slice=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    targets+=("${name%.cpp}")
  done
fi
build_dir=${BUILD_DIR:-build-fuzz}
log=${FUZZ_CAMPAIGN_LOG:-fuzz-campaign.log}
# ASan keeps the stack of every allocation; through Qt, which is built without frame
# pointers, nearly every stack beyond the second frame is unique, and the stacks alone would
# pass the memory limit within one slice. Replay a finding without this for full stacks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=2}
# Undefined behaviour is a finding, not a line in the output.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

scripts/setup.sh
CC=clang CXX=clang++ BUILD_DIR=$build_dir BUILD_TYPE=RelWithDebInfo nice -n 19 \
  scripts/build.sh -DRAVELLE_FUZZ=ON -DRAVELLE_BENCH=OFF -DRAVELLE_TESTS=OFF > /dev/null
for target in "${targets[@]}"; do
  [ -x "$build_dir/fuzz/fuzz_$target" ] || { echo "no fuzz target $target" >&2; exit 2; }
done
touch "$log"

# Seconds a target has had in this campaign's log.
done_seconds() {
  awk -v target="$1" '$2 == target { sum += $3 } END { print sum + 0 }' "$log"
}

declare -A blocked # target -> modification time of the fuzzer that found something
while :; do
  ran=0
  for target in "${targets[@]}"; do
    fuzzer=$build_dir/fuzz/fuzz_$target
    if [ -n "${blocked[$target]:-}" ]; then
      [ "$(stat -c %Y "$fuzzer")" = "${blocked[$target]}" ] && continue
      unset "blocked[$target]"
    fi
    left=$((total - $(done_seconds "$target")))
    [ "$left" -gt 0 ] || continue
    length=$((left < slice ? left : slice))
    artifacts=fuzz-artifacts/$target
    mkdir -p "fuzz/corpus-$target" "$artifacts"
    output=$artifacts/last-slice.log
    start=$(date +%s)
    status=0
    nice -n 19 "$fuzzer" -max_total_time="$length" -max_len=65536 -rss_limit_mb=4096 \
      -timeout=20 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "fuzz/corpus-$target" "fuzz/corpus/$target" > "$output" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$output" | tail -1)
    result=ok
    if [ "$status" -ne 0 ]; then
      result="exit-$status"
      cp "$output" "$artifacts/finding-$(date +%Y%m%d-%H%M%S).log"
      blocked[$target]=$(stat -c %Y "$fuzzer")
    fi
    echo "$(date -Iseconds) $target $seconds ${units:-0} $result" >> "$log"
    ran=1
  done
  [ "$ran" -eq 1 ] || break
done
echo "campaign over: $log" >&2
