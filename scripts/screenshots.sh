#!/usr/bin/env bash
# Starts the real program under a virtual X server (Xvfb) with a sample statement loaded and
# saves PNG pictures of the main window (Contents, Source, Settings and Accounts pages; the
# sample is loaded twice, so that the second load's rows show as repeats), the loading
# dialog and the About box, at the first size for the screen, at the window's design size and
# at 1024x768; then the main window in German (design size and 1024x768) and in Russian,
# and the translation editor.
#   scripts/screenshots.sh OUTDIR
# Installs what it needs (Xvfb, xdotool, ImageMagick) when missing, and builds the program
# when build/src/ravelle is not there yet.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: scripts/screenshots.sh OUTDIR" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)

packages=(xvfb xauth xdotool imagemagick)
scripts/install-packages.sh "${packages[@]}"
[ -x build/src/ravelle ] || BUILD_DIR=build scripts/build.sh
program=$PWD/build/src/ravelle
sample=$PWD/samples/checking.qfx

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
xvfb_pid=
ravelle_pid=
cleanup() {
  [ -z "$ravelle_pid" ] || kill "$ravelle_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A statement big enough that its load shows the loading dialog for a while.
big=$work/large-statement.ofx
if [ -x build/bench/generate_statement ]; then
  build/bench/generate_statement ofx-sgml-bank 1500000 "$big" >/dev/null
fi

window_id() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
shoot() { sleep 0.7; import -window "$(window_id "$1")" "$out/$2.png"; echo "$out/$2.png"; }
# The page tabs sit at the top left of the page control, below the file-name box.
click_tab() {
  local id; id=$(window_id '^Ravelle \(')
  xdotool mousemove --window "$id" "$1" 62 click 1
}

# One run of the program: settings written first (so its size), then the pictures.
run() {
  local suffix=$1 settings=$2
  local config=$work/config-$suffix
  mkdir -p "$config/Tamberlin"
  printf '[main]\ninstalled=46000\n%b' "$settings" > "$config/Tamberlin/Ravelle.ini"
  XDG_CONFIG_HOME=$config "$program" "$sample" "$sample" >/dev/null 2>&1 &
  ravelle_pid=$!
  window_id '^Ravelle \(' >/dev/null
  shoot '^Ravelle \(' "contents-$suffix"
  click_tab 117; shoot '^Ravelle \(' "source-$suffix"
  click_tab 187; shoot '^Ravelle \(' "settings-$suffix"
  click_tab 262; shoot '^Ravelle \(' "accounts-$suffix"
  click_tab 45
  xdotool key --window "$(window_id '^Ravelle \(')" alt+h a
  shoot '^About$' "about-$suffix"
  xdotool key Escape
  if [ -f "$big" ]; then
    local id; id=$(window_id '^Ravelle \(')
    xdotool key --window "$id" ctrl+a
    xdotool type --window "$id" "$big"
    xdotool key --window "$id" Return
    shoot '^Loading the file' "loading-$suffix"
  fi
  kill "$ravelle_pid"; wait "$ravelle_pid" 2>/dev/null || true
  ravelle_pid=
}

design='formleft=0\nformtop=0\nformwidth=608\nformheight=376\n'
screen1024='formleft=0\nformtop=0\nformwidth=1024\nformheight=768\n'
run first ''
run design "$design"
run 1024x768 "$screen1024"

# The main window at design size in another language; with English also the translation
# editor, opened through Settings > Language > Add/Edit Translation with the mouse (without
# a window manager the Alt key does not reach the menus).
run_language() {
  local language=$1 suffix=$2 settings=${3:-} accounts_tab=${4:-}
  local config=$work/config-$language-$suffix
  mkdir -p "$config/Tamberlin"
  printf '[main]\ninstalled=46000\nlanguage=%s\n%b' "$language" "$settings" \
    > "$config/Tamberlin/Ravelle.ini"
  XDG_CONFIG_HOME=$config "$program" "$sample" "$sample" >/dev/null 2>&1 &
  ravelle_pid=$!
  window_id '^Ravelle \(' >/dev/null
  shoot '^Ravelle \(' "contents-$language-$suffix"
  # The Accounts tab, where the language's tab captions put it.
  if [ -n "$accounts_tab" ]; then
    click_tab "$accounts_tab"; shoot '^Ravelle \(' "accounts-$language-$suffix"
    click_tab 45
  fi
  if [ "$language" = en ]; then
    local id; id=$(window_id '^Ravelle \(')
    xdotool mousemove --window "$id" 107 8 click 1; sleep 0.5
    xdotool mousemove --window "$id" 120 32; sleep 0.5
    xdotool mousemove --window "$id" 293 29 click 1
    shoot '^Translate yourself' translation-editor
  fi
  kill "$ravelle_pid"; wait "$ravelle_pid" 2>/dev/null || true
  ravelle_pid=
}

run_language de design "$design" 280
run_language de 1024x768 "$screen1024" 280
run_language ru design "$design"
run_language en design "$design" 262
