#!/usr/bin/env bash
# Installs what building, running and testing Kvarnet needs on Debian 12.
# Idempotent: installs only the packages that are missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libasound2-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 libxcb1-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox imagemagick wmctrl strace
  sox alsa-utils time python3
  dbus dbus-x11 at-spi2-core python3-pyatspi x11-xkb-utils
  dpkg-dev desktop-file-utils gettext
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
