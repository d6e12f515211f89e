#!/usr/bin/env bash
# Builds the benchmarks (Release), runs each, and ends with one line per
# comparison: "ratio <name> <our time / floor time>".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
dir=$("$root/scripts/build.sh" Release | tail -n 1) || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" LOCALAPPDATA="$tmp/local" XDG_DATA_HOME="$tmp/data" \
       XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$LOCALAPPDATA" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

ratios="$tmp/ratios.txt"
: >"$ratios"
status=0
for b in "$dir"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  # Each benchmark prints its own "ratio" lines; collect them for the summary.
  PENMARK_RATIO_FILE="$ratios" "$b" --benchmark_counters_tabular=true || status=1
done
echo
cat "$ratios"
exit $status
