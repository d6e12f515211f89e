#!/usr/bin/env bash
# Writes the icon picker's list of the Material Icons font's glyphs,
# assets/fonts/codepoints/MaterialIcons-Regular.codepoints: one "name codepoint"
# line per glyph (the code point in lower-case hexadecimal), in the order of
# the package's own list. The list comes from Debian's
# fonts-material-design-icons-iconfont, the package whose font the program
# draws, so every line names a glyph of that font. Run it again after the
# package changes; the test of the icon catalogue checks the result against
# the installed font.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source=${1:-/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss}
target=${2:-$root/assets/fonts/codepoints/MaterialIcons-Regular.codepoints}
[[ -r "$source" ]] || { echo "no icon list at $source (install fonts-material-design-icons-iconfont)" >&2; exit 1; }
mkdir -p "$(dirname "$target")"
# Lines of the map read:	"arrow_back": e5c4,
sed -n -E 's/^[[:space:]]*"([a-z0-9_]+)":[[:space:]]*([0-9a-fA-F]+),?[[:space:]]*$/\1 \2/p' "$source" \
  | tr 'A-F' 'a-f' >"$target.tmp"
[[ -s "$target.tmp" ]] || { rm -f "$target.tmp"; echo "no icons read from $source" >&2; exit 1; }
mv "$target.tmp" "$target"
echo "$(wc -l <"$target") icons written to $target"
