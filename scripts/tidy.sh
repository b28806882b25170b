#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the core library (the
# layers below the report and the windows: platform up to output, settings, i18n and update)
# and the project headers they include. Any finding fails the run.
#
# A file that passed is not looked at again until it, a project header it includes (as the
# build's dependency record lists them), its compile command, .clang-tidy or clang-tidy
# changes: a stamp per passing state in BUILD_DIR/tidy-stamps. A fresh build tree checks
# every file (about 5 s of CPU each); afterwards a run checks what changed.
#
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/, built: the record of included headers
# comes from its last build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build}" && pwd)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) \
  || { echo "tidy: clang-tidy is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
stamps=$build/tidy-stamps
mkdir -p "$stamps"
layers='platform|recognize|model|readers|presentation|output|settings|i18n|update'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes "SOURCE<TAB>STAMP" for each core source whose stamp is missing.
unchecked() {
  local common file command object headers key
  common=$( { cat .clang-tidy; "$tidy" --version; } | sha1sum)
  jq -r --arg root "$root" --arg layers "$layers" \
    '.[] | select(.file | test("^" + $root + "/src/(" + $layers + ")/[^/]+\\.cpp$"))
     | [.file, .command] | @tsv' "$build/compile_commands.json" > "$work/sources"
  # The project headers of each object, as its last compile listed them (relative to the
  # build tree).
  cut -f2 "$work/sources" | sed -E 's/.* -o ([^ ]+) .*/\1/' > "$work/objects"
  xargs ninja -C "$build" -t deps < "$work/objects" 2>/dev/null | awk '
    /^[^ ]/ { object = $1; sub(/:$/, "", object); next }
    $1 ~ /\/src\/[a-z0-9]+\/[A-Za-z]+\.h$/ { print object "\t" $1 }' > "$work/headers"
  while IFS=$'\t' read -r file command; do
    object=$(sed -E 's/.* -o ([^ ]+) .*/\1/' <<< "$command")
    headers=$(awk -F'\t' -v o="$object" '$1 == o { print $2 }' "$work/headers")
    key=$( { echo "$common$command"; cat "$file"; (cd "$build" && cat /dev/null $headers); } | sha1sum | cut -c1-40)
    [ -e "$stamps/$key" ] || printf '%s\t%s\n' "$file" "$key"
  done < "$work/sources"
}

check() {
  local file=$1 key=$2
  if "$tidy" --quiet -p "$build" "$file" > "$stamps/$key.log" 2>&1; then
    mv "$stamps/$key.log" "$stamps/$key"
  else
    grep -v ' warnings\? generated\.$' "$stamps/$key.log" >&2
    rm -f "$stamps/$key.log"
    return 1
  fi
}
export -f check
export tidy build stamps

list=$(unchecked)
count=$(grep -c . <<< "$list" || true)
echo "tidy: $count core source file(s) to check"
[ "$count" -eq 0 ] && exit 0
tr '\t' '\n' <<< "$list" | xargs -d '\n' -n 2 -P "${TIDY_JOBS:-2}" bash -c 'check "$0" "$1"'
