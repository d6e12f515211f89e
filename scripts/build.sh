#!/usr/bin/env bash
# Configures (once) and builds Penmark in build/<type>. Usage: build.sh [Release|RelWithDebInfo|Debug]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-RelWithDebInfo}
dir="$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
echo "$dir"
