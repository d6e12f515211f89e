#!/usr/bin/env bash
# Installs what is missing, builds Penmark and its tests, and runs every test
# with a temporary data root. The exit status is ctest's.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
dir=$("$root/scripts/build.sh" RelWithDebInfo | tail -n 1) || exit 1

. "$root/scripts/temp-data-root.sh"

cd "$dir" && ctest --output-on-failure --parallel "$(nproc)"
