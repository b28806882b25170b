#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and fuzzing need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev
  zlib1g-dev libsimpleini-dev libsodium-dev libjemalloc-dev
  # the programs that read what the converter writes, for the tests only: OFX (libofx's
  # ofxdump, Python's ofxparse), QIF (Finance::QIF), journals (hledger, ledger, beancount),
  # workbooks (openpyxl)
  ofx python3-ofxparse libfinance-qif-perl hledger ledger beancount python3-openpyxl
  clang libclang-rt-14-dev clang-format-14
  # the tidy test (scripts/tidy.sh) and its reading of the build tree
  clang-tidy-14 jq
  fonts-liberation2 poppler-utils
  # the letters of the scripts that Liberation Sans lacks (CJK, Devanagari, Thai, Arabic)
  fonts-noto-core fonts-noto-cjk
  # Qt's own texts (message-box buttons, file dialogs) in the user's language
  qt6-translations-l10n
  # the icon's pictures, the checks of the installed desktop files, the .deb package (CPack
  # finds the libraries to depend on through `file` and dpkg-shlibdeps)
  librsvg2-bin desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db dpkg-dev file
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
