#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says, and names
# those that are not; the test suite runs it, so a change that breaks the house style fails
# like a test. With --fix, lays the files out instead.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
# Each version of clang-format lays some code out differently: the files are laid out by this
# one, which scripts/setup.sh installs.
formatter=clang-format-14
command -v "$formatter" > /dev/null || { echo "$formatter is missing (scripts/setup.sh installs it)" >&2; exit 1; }
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) \
    -not -path '*/node_modules/*' \
    -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
unformatted=$("$formatter" --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^ :]*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
[ -z "$unformatted" ] && exit 0
sed 's/$/: not laid out as .clang-format says (scripts\/check-format.sh --fix)/' <<< "$unformatted" >&2
exit 1
