#!/usr/bin/env bash
# Installs what bench/compare.sh compares with and measures by: libofx's ofxdump (ofx), the
# Python ofxparse library, the JavaScript ofx-js library (with npm, at the version that
# bench/ofx-js/package-lock.json pins, into bench/ofx-js/node_modules) and GNU time. Kept out
# of scripts/setup.sh, which CI runs: the benchmarks are not part of the test run. Safe to run
# again; needs no network once everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Older releases wrote workbooks with libxlsxwriter: bench/regress.sh builds one.
packages=(ofx python3-ofxparse time nodejs npm libxlsxwriter-dev)
# A Node.js from elsewhere counts: NodeSource's nodejs package carries npm and conflicts with
# Debian's npm package.
declare -A command_of=([nodejs]=node [npm]=npm)
wanted=()
for p in "${packages[@]}"; do
  [ -n "${command_of[$p]:-}" ] && command -v "${command_of[$p]}" > /dev/null || wanted+=("$p")
done
scripts/install-packages.sh "${wanted[@]}"
cd bench/ofx-js
npm ls --depth=0 > /dev/null 2>&1 || npm ci --no-audit --no-fund
