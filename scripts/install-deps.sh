#!/usr/bin/env bash
# Installs every Debian package that building, testing and running kucun needs.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6opengl6-dev
  libgl-dev
  libsodium-dev libssl-dev
  libxlsxwriter-dev libzip-dev libfreexl-dev libgsf-1-dev libkainjow-mustache-dev
  unicode-data
  postgresql postgresql-client
  fonts-wqy-zenhei fonts-arphic-uming
  xvfb xauth x11-apps imagemagick poppler-utils
  sqlite3 unzip
  python3
  clang-format
  qt6-translations-l10n
  qt6-charts-dev
  dpkg-dev lintian appstream man-db
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
