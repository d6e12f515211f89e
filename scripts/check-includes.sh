#!/usr/bin/env bash
# Checks the layering of includes under a source tree (default: src/):
# - the look kit and the screens never reach the database directly
#   (data/db/, SQLiteCpp, sqlite3);
# - the look kit knows no service, shell or screen (app/, library/, hub/,
#   import/, editing/);
# - the look kit and the screens wait in no nested event loop: no exec() of
#   a menu, dialog or loop, no QEventLoop (menus popup, requests open).
# Prints every offending line; exits 1 when there is one.
set -uo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
cd "$src" || exit 2
status=0
report() {
  local what=$1; shift
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' "$@" 2>/dev/null)
  if [[ -n "$found" ]]; then
    echo "$what:"
    echo "$found"
    status=1
  fi
}
screens=()
for d in ui library hub import editing; do [[ -d $d ]] && screens+=("$d"); done
if ((${#screens[@]})); then
  report "reaches the database directly" \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](data/db/|SQLiteCpp|sqlite3)' "${screens[@]}"
  report "waits in a nested event loop" \
    '(^|[^[:alnum:]_])(exec[[:space:]]*\(|QEventLoop)' "${screens[@]}"
fi
if [[ -d ui ]]; then
  report "the look kit includes a service, the shell or a screen" \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](app|library|hub|import|editing)/' ui
fi
exit $status
