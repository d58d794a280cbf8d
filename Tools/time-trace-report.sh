#!/usr/bin/env bash
# The heaviest translation units of a tree configured with -DVORNA_TIME_TRACE=ON, from the
# compile-time profiles Clang wrote beside their objects: each unit's total, front-end (parsing
# and templates) and back-end (code generation) seconds, then the headers whose parsing cost the
# most over all units (a header's time includes the headers it includes).
# Usage: Tools/time-trace-report.sh [build folder (build-trace)] [rows (20)]
set -euo pipefail
tree=${1:-build-trace}
rows=${2:-20}
if [[ ! -d $tree ]]; then
  echo "time-trace-report: no build folder $tree (configure one with -DVORNA_TIME_TRACE=ON and build it)" >&2
  exit 1
fi
mapfile -t traces < <(find "$tree" -path '*CMakeFiles*' \( -name '*.cpp.json' -o -name '*.c.json' \))
if (( ${#traces[@]} == 0 )); then
  echo "time-trace-report: $tree holds no compile-time profiles (is VORNA_TIME_TRACE on, and was the tree built?)" >&2
  exit 1
fi
# The first rows; reads all of its input, so that the sort before it is never cut off.
first() { awk -v rows="$rows" 'NR <= rows'; }
# One event per line; the Total events carry each unit's sums, the Source events each header.
total() { grep -m1 -o "\"dur\":[0-9]*,\"name\":\"Total $1\"" "$2" | sed 's/"dur":\([0-9]*\).*/\1/'; }
echo "${#traces[@]} units; the $rows heaviest (seconds: total, front end, back end):"
for trace in "${traces[@]}"; do
  unit=${trace%.json}
  unit=${unit#"$tree"/}
  printf '%s %s %s %s\n' "$(total ExecuteCompiler "$trace")" "$(total Frontend "$trace")" \
    "$(total Backend "$trace")" "$unit"
done | awk '$1 != "" { printf "%8.2f %8.2f %8.2f  %s\n", $1 / 1e6, $2 / 1e6, $3 / 1e6, $4 }' | sort -rn | first
echo
echo "The $rows headers that cost the most to parse over all units (seconds, units that include them):"
cat "${traces[@]}" | sed 's/},{/}\n{/g' | grep '"name":"Source"' |
  sed 's/.*"dur":\([0-9]*\),"name":"Source","args":{"detail":"\([^"]*\)".*/\1 \2/' | grep -v '\.c\(pp\)\?$' |
  awk '{ seconds[$2] += $1 / 1e6; units[$2]++ } END { for (h in seconds) printf "%8.2f %6d  %s\n", seconds[h], units[h], h }' |
  sort -rn | first
