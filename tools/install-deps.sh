#!/usr/bin/env bash
# Installs the Debian packages Quolt! needs to build, test and run, skipping
# those already there. Used by ./run and ./test.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
          libglx-mesa0 libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth fonts-dejavu-core python3
          fonts-liberation2 fonts-wqy-microhei fonts-kacst poppler-utils
          libzip-dev libxlsxwriter-dev libfreexl-dev catdoc python3-openpyxl
          dpkg-dev lintian desktop-file-utils librsvg2-bin clang-format libjs-three chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
