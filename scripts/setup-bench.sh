#!/usr/bin/env bash
# Installs what bench/compare.sh compares with and measures by: libofx's ofxdump (ofx), the
# Python ofxparse library and GNU time. Kept out of scripts/setup.sh, which CI runs: the
# benchmarks are not part of the test run. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
packages=(ofx python3-ofxparse time)
dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -c 'install ok installed' |
  grep -qx "${#packages[@]}" && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
