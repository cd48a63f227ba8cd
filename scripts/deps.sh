#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests use,
# only those that are missing. Safe to run again.
set -euo pipefail

BUILD_PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev
  qt6-qpa-plugins libgl-dev libqt6opengl6-dev libxkbcommon-dev
  qtkeychain-qt6-dev
  libicu-dev libsqlite3-dev libzip-dev libbz2-dev zlib1g-dev
  libxlsxwriter-dev
  fonts-nanum-coding qt6-translations-l10n
)
TEST_PKGS=(
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
  python3 python3-dbfread python3-openpyxl poppler-utils unzip
  python3-xlwt
  dbus gnome-keyring
  xvfb xauth openbox x11-utils libxcb1-dev
)

want=("${BUILD_PKGS[@]}")
if [ "${1:-}" = "--with-tests" ]; then want+=("${TEST_PKGS[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
