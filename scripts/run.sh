#!/usr/bin/env bash
# Installs what is missing, builds Penmark (Release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" Release | tail -n 1)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting Penmark under xvfb-run (a virtual screen of 1280x800)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$dir/penmark" "$@"
fi
exec "$dir/penmark" "$@"
