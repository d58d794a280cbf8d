#!/usr/bin/env bash
# CPU time per frame of the game itself on GLES at 1136 x 640 (the virtual clock, so every run
# draws the same frames): the title, and the first riding scene with the ride button held from
# frame 60. Each scene runs twice, for WARM and for WARM + FRAMES frames, and the difference of
# the two runs' user + system time over FRAMES is the cost of one frame without the start-up.
# Each scene is timed as it plays and, as its baseline, with every script hook of a frame empty
# (the player's -empty-script-hooks): the engine's own cost of the same scene; "speedup" is the
# baseline's time over the game's.
# Usage: Tools/game-frame-benchmark.sh [build] ; CORES (default 0,1), WARM (120), FRAMES (300).
set -eu
build="${1:-build}"
cores="${CORES:-0,1}"
warm="${WARM:-120}"
frames="${FRAMES:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/vorna-content-builder" -output "$work/Data" > "$work/content-builder.log" 2>&1 || { cat "$work/content-builder.log"; exit 1; }
# The ride button's centre, (968, 500) in 1136 x 640 pixels, in points (two pixels each).
printf '60 touch 0 began 484 250\n' > "$work/ride.txt"

cpu_seconds() {
    local count="$1"
    shift
    /usr/bin/time -f '%U %S' -o "$work/time.txt" taskset -c "$cores" "$build/vorna-player" -datafolder "$work/Data" -virtual-clock \
        -screen 1136x640 -frames "$count" "$@" > "$work/player.log" 2>&1 || { tail -20 "$work/player.log"; exit 1; }
    awk '{ print $1 + $2 }' "$work/time.txt"
}

frame_ms() {
    local short long
    short="$(cpu_seconds "$warm" "$@")"
    long="$(cpu_seconds "$((warm + frames))" "$@")"
    awk -v s="$short" -v l="$long" -v n="$frames" 'BEGIN { printf "%.2f", (l - s) * 1000 / n }'
}

per_frame() {
    local name="$1"
    shift
    local game empty
    game="$(frame_ms "$@")"
    empty="$(frame_ms -empty-script-hooks "$@")"
    awk -v name="$name" -v g="$game" -v e="$empty" -v cores="$cores" \
        'BEGIN { printf "%-8s %7.2f ms CPU per frame, %7.2f ms with the script hooks empty, speedup %.3f (cores %s)\n", name, g, e, (g > 0 ? e / g : 0), cores }'
}

per_frame title
per_frame riding -scene Area1 -events "$work/ride.txt"
