#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Penmark need.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins
  libsqlite3-dev libsqlitecpp-dev libquazip1-qt6-dev qtkeychain-qt6-dev
  libbenchmark-dev
  fonts-material-design-icons-iconfont fonts-dejavu-core
  xvfb xauth x11-apps imagemagick dbus xdotool
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
