#!/usr/bin/env bash
# Checks the layering of includes under a source tree (default: src/):
# - the look kit and the screens never reach the database directly
#   (data/db/, SQLiteCpp, sqlite3);
# - the look kit knows no service, shell or screen (app/, library/, hub/,
#   import/, editing/);
# - the look kit and the screens wait in no nested event loop: no exec() of
#   a menu, dialog or loop, no QEventLoop (menus popup, requests open);
# - no colour literal outside the look kit (src/ui): "#rgb", "#rrggbb" and
#   "#aarrggbb", QColor or qRgb of numbers or of a string, the named Qt
#   colours; comments do not count. The writing statuses' own colours in
#   data/records/Enums.cpp are record data, not a look, and are allowed.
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
# Prints file:line:code of every line of code under the given folders,
# without its comments (strings kept, so that "#FFF" counts).
code_lines() {
  find "$@" \( -name '*.h' -o -name '*.cpp' \) -type f 2>/dev/null | sort | xargs -r awk '
    FNR == 1 { block = 0 }
    {
      line = $0; out = ""; n = length(line); str = 0; i = 1
      while (i <= n) {
        c = substr(line, i, 1); c2 = substr(line, i, 2)
        if (block) { if (c2 == "*/") { block = 0; i += 2 } else i++; continue }
        if (str) {
          out = out c
          if (c == "\\") { out = out substr(line, i + 1, 1); i += 2; continue }
          if (c == q) str = 0
          i++; continue
        }
        if (c2 == "//") break
        if (c2 == "/*") { block = 1; out = out " "; i += 2; continue }
        # An apostrophe after a digit or letter is a digit separator.
        if (c == "\"" || (c == "\047" && substr(line, i - 1, 1) !~ /[[:alnum:]_]/)) { str = 1; q = c }
        out = out c; i++
      }
      if (out ~ /[^[:space:]]/) print FILENAME ":" FNR ":" out
    }'
}
outside_kit=()
for d in *; do [[ -d $d && $d != ui ]] && outside_kit+=("$d"); done
if ((${#outside_kit[@]})); then
  hex='#([[:xdigit:]]{3}|[[:xdigit:]]{4}|[[:xdigit:]]{6}|[[:xdigit:]]{8})([^[:alnum:]_]|$)'
  numbers='[[:space:]]*(-?[0-9.]|"|u"|QString(Literal)?\(|QLatin1String\()'
  named='white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|darkRed|darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1'
  colours="$hex|(^|[^[:alnum:]_])QColor([[:space:]]+[[:alnum:]_]+)?[[:space:]]*[({]$numbers"
  colours+="|QColor::from[[:alpha:]0-9]*[[:space:]]*\\($numbers|(^|[^[:alnum:]_])qRgba?(64)?[[:space:]]*\\($numbers"
  colours+="|Qt::($named)([^[:alnum:]_]|$)"
  found=$(code_lines "${outside_kit[@]}" | grep -E "^[^:]+:[0-9]+:.*($colours)" |
    grep -vE '^data/records/Enums\.cpp:[0-9]+:[[:space:]]*(case WritingStatus::|return .*WritingStatus::idea)')
  if [[ -n "$found" ]]; then
    echo "a colour literal outside the look kit:"
    echo "$found"
    status=1
  fi
fi
if [[ -d ui ]]; then
  report "the look kit includes a service, the shell or a screen" \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](app|library|hub|import|editing)/' ui
fi
exit $status
