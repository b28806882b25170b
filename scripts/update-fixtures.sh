#!/usr/bin/env bash
# After a deliberate change of what the writers write (a new column, a format's new field),
# writes the byte-exact fixtures of tests/data anew from what the tests get, then shows what
# changed: review the diff as you would code, and commit it with the change.
# Usage: scripts/update-fixtures.sh [CTEST_ARGS...]   (the build in $BUILD_DIR, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --parallel 2
RAVELLE_UPDATE_FIXTURES=1 ctest --test-dir "$build" --output-on-failure \
  -R 'test_command_line|test_csv_export|test_statement_exports' "$@"
git status --short tests/data
git diff --stat tests/data
