#!/usr/bin/env bash
# Installs what is missing, builds Penmark and its tests, and runs every test
# with a temporary data root. The exit status is ctest's.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
dir=$("$root/scripts/build.sh" RelWithDebInfo | tail -n 1) || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/local" "$tmp/data" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" LOCALAPPDATA="$tmp/local" XDG_DATA_HOME="$tmp/data" \
       XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen

cd "$dir" && ctest --output-on-failure --parallel "$(nproc)"
