#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; does nothing when
# they are all there already.
set -euo pipefail
packages=(cmake ninja-build g++ make lld ccache pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-svg-dev libgl-dev libsdl2-dev clang-14 libclang-rt-14-dev
          libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
          xvfb xauth xdotool openbox imagemagick fonts-liberation locales
          lintian desktop-file-utils shared-mime-info dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A decimal-comma locale, so the tests can show that reading and printing numbers ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
