#!/usr/bin/env bash
# Builds the benchmarks (Release), runs each, and ends with one line per
# comparison: "ratio <name> <our time / floor time>".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
dir=$("$root/scripts/build.sh" Release | tail -n 1) || exit 1

. "$root/scripts/temp-data-root.sh"

ratios="$tmp/ratios.txt"
: >"$ratios"
status=0
for b in "$dir"/bench/bench_*; do
  [[ -f "$b" && -x "$b" ]] || continue # not the _autogen folders
  echo "== $(basename "$b")"
  # Each benchmark prints its own "ratio" lines; collect them for the summary.
  PENMARK_RATIO_FILE="$ratios" "$b" --benchmark_counters_tabular=true || status=1
done
echo
cat "$ratios"
exit $status
