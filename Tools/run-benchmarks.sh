#!/usr/bin/env bash
# Runs every benchmark program of a build (extra arguments go to each program, e.g.
# --benchmark_repetitions=5), then the game-frame benchmark (Tools/game-frame-benchmark.sh: the
# game's frames against their GL work replayed alone, on CORES, medians of five), then lists
# every "speedup" ratio below its threshold: 0.8 for the benchmarks of paths that run each frame
# (Benchmarks/PerFrameBenchmarks.txt), 0.5 for the others. An empty list means every ratio
# holds. The engine's share of the game's frame (the null device's time over GLES's) is a figure
# shown beside the list, not a ratio held to a line.
set -u
build="$1"
shift
list="$(dirname "$0")/../Benchmarks/PerFrameBenchmarks.txt"
ratios="$build/benchmark-ratios.txt"
: > "$ratios"
status=0
for program in "$build"/benchmarks/*; do
    echo "== $program"
    VORNA_BENCH_RATIOS="$ratios" "$program" "$@" || status=1
done
echo "== Tools/game-frame-benchmark.sh"
VORNA_BENCH_RATIOS="$ratios" bash "$(dirname "$0")/game-frame-benchmark.sh" "$build" || status=1
echo
awk '$1 ~ /Share$/ { printf "%-90s %8.3f  (the engine'"'"'s share of the frame)\n", $1, $2 }' "$ratios"
echo "== Ratios below their thresholds (per-frame paths under 0.8, others under 0.5):"
awk -v list="$list" '
    BEGIN {
        while ((getline line < list) > 0)
            if (line !~ /^[[:space:]]*(#|$)/)
                patterns[++count] = line
    }
    $1 ~ /Share$/ { next }
    {
        ++ratios
        perFrame = 0
        for (i = 1; i <= count; ++i)
            if ($1 ~ ("^" patterns[i] "$"))
                perFrame = 1
        threshold = perFrame ? 0.8 : 0.5
        if ($2 + 0 < threshold) {
            printf "%-90s %8.3f  (%s, under %.1f)\n", $1, $2, perFrame ? "per frame" : "one-off", threshold
            ++below
        }
    }
    END { printf "%d below of %d ratios\n", below + 0, ratios + 0 }
' "$ratios"
exit $status
