#!/usr/bin/env bash
# Sets everything up, builds into build/ (or $BUILD_DIR) and makes the Debian package
# ravelle_<version>_amd64.deb there. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
scripts/setup.sh
scripts/build.sh "$@"
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir" > /dev/null
ls "$build_dir"/ravelle_*.deb
