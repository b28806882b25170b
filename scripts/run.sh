#!/usr/bin/env bash
# Sets everything up, builds, and runs ravelle with the given arguments, e.g.
#   scripts/run.sh samples/checking.qfx out.csv
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh > /dev/null
exec build/src/ravelle "$@"
