#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or $BUILD_DIR) and runs it. Any report of either sanitizer, in a test or in a program a
# test starts, fails the run. Extra arguments go to ctest (e.g. -R test_ofx_parser).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-asan}

scripts/setup.sh
# clang: its UBSan checks more than GCC's (GCC's misses an offset added to a null pointer,
# for one), and it builds the suite with somewhat less CPU; the plain build is GCC's, so the
# code keeps compiling with both. Debug (-O0 -g): the build is what costs here, and -O1
# took nearly twice as long to compile our heaviest files, while the whole suite runs in
# under two minutes at -O0. Debug also keeps the assertions, and the reports get line
# numbers. jemalloc stays out, so that the sanitizer sees every allocation; the benchmarks
# test nothing.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DRAVELLE_SANITIZE=ON -DRAVELLE_JEMALLOC=OFF -DRAVELLE_BENCH=OFF
cmake --build "$build_dir" --parallel 2

# Reports go to files, one per process, so that a report of a program that a test starts
# (tests/app/TestCommandLine.cpp runs the built ravelle) can hide neither in output the test
# swallows nor in an exit status the test expects anyway.
mkdir -p "$build_dir/sanitizer-reports"
reports=$(cd "$build_dir/sanitizer-reports" && pwd)
rm -f "$reports"/*
common="log_path=$reports/report:log_exe_name=1:exitcode=86"
# Leaks are checked: what lives as long as the process (the objects made on first use) stays
# reachable from a static pointer, which the leak checker does not count. The few leaks of
# libraries that it does count are in scripts/lsan-suppressions.txt.
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="$common:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Left out, as they check the sources or the package rather than code that runs: `format`
# and test_include_layers read the source files, and test_install checks the installed files
# and the .deb, which scripts/test.sh covers; a package of this build is one nobody ships.
status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 600 \
  -E '^(format|test_include_layers|test_install)$' "$@" || status=$?

found=("$reports"/*)
if [ -e "${found[0]}" ]; then
  for report in "${found[@]}"; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  echo "${#found[@]} sanitizer report(s), in $reports" >&2
  exit 1
fi
exit $status
