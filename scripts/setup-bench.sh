#!/usr/bin/env bash
# Installs what bench/compare.sh compares with and measures by: libofx's ofxdump (ofx), the
# Python ofxparse library, the JavaScript ofx-js library (with npm, at the version that
# bench/ofx-js/package-lock.json pins, into bench/ofx-js/node_modules) and GNU time. Kept out
# of scripts/setup.sh, which CI runs: the benchmarks are not part of the test run. Safe to run
# again; needs no network once everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
packages=(ofx python3-ofxparse time nodejs npm)
# A Node.js from elsewhere counts: NodeSource's nodejs package carries npm and conflicts with
# Debian's npm package.
declare -A command_of=([nodejs]=node [npm]=npm)
missing=()
for p in "${packages[@]}"; do
  { [ -n "${command_of[$p]:-}" ] && command -v "${command_of[$p]}"; } > /dev/null ||
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
cd bench/ofx-js
npm ls --depth=0 > /dev/null 2>&1 || npm ci --no-audit --no-fund
