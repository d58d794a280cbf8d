#!/usr/bin/env bash
# CPU time per frame of the game itself on GLES at 1136 x 640 (the virtual clock, so every run
# draws the same frames): the title, and the first riding scene with the ride button held from
# frame 60. Each figure runs twice, for WARM and for WARM + FRAMES frames, and the difference of
# the two runs' user + system time over FRAMES is the cost of one frame without the start-up;
# each is the median of RUNS such pairs.
# The baseline is the same GL work without the engine: one steady frame of the scene (frame
# WARM + FRAMES / 2) is captured at the GL level (every call with its data, Tools/GLReplay) and
# replayed through GL alone as many frames; "GL replay over the game" is the replay's time over
# the game's (what the engine adds over its GL work). Beside it, the same frames on the null
# device over the game's: the engine's share of the frame. The replay's picture of that frame is
# compared with the game's (both written to PICTURES).
# With VORNA_BENCH_RATIOS set, both figures of each scene are appended to that file for make
# bench's list ("GameFrame/<scene>/GLReplay" and "GameFrame/<scene>/NullDeviceShare").
# Usage: Tools/game-frame-benchmark.sh [build] ; CORES (default 0,1), WARM (120), FRAMES (300),
# RUNS (5), PICTURES (<build>/game-frame-pictures).
set -eu
build="${1:-build}"
cores="${CORES:-0,1}"
warm="${WARM:-120}"
frames="${FRAMES:-300}"
runs="${RUNS:-5}"
pictures="${PICTURES:-$build/game-frame-pictures}"
capture_library="$(cd "$build" && pwd)/libvorna-gl-capture.so"
mkdir -p "$pictures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/vorna-content-builder" -output "$work/Data" > "$work/content-builder.log" 2>&1 || { cat "$work/content-builder.log"; exit 1; }
# The ride button's centre, (968, 500) in 1136 x 640 pixels, in points (two pixels each).
printf '60 touch 0 began 484 250\n' > "$work/ride.txt"

# User + system seconds of one command on the cores.
cpu_seconds() {
    /usr/bin/time -f '%U %S' -o "$work/time.txt" taskset -c "$cores" "$@" > "$work/run.log" 2>&1 || { tail -20 "$work/run.log"; exit 1; }
    awk '{ print $1 + $2 }' "$work/time.txt"
}

# Sets "command" to one run of "count" frames: the player's (its switches after it), or the
# replay's, which runs the frames before the captured one once, then the captured frame "count" times.
set_command() {
    local kind="$1" count="$2"
    shift 2
    if [ "$kind" = replay ]; then
        command=("$build/vorna-gl-replay" "$work/frame.trace" -frames "$count")
    else
        command=("$build/vorna-player" -datafolder "$work/Data" -virtual-clock -screen 1136x640 -frames "$count" "$@")
    fi
}

# Milliseconds per frame from two runs of a command that takes the frame count first.
frame_ms() {
    local kind="$1" short long
    shift
    set_command "$kind" "$warm" "$@"
    short="$(cpu_seconds "${command[@]}")"
    set_command "$kind" "$((warm + frames))" "$@"
    long="$(cpu_seconds "${command[@]}")"
    awk -v s="$short" -v l="$long" -v n="$frames" 'BEGIN { printf "%.3f", (l - s) * 1000 / n }'
}

median_ms() {
    local run values=""
    for run in $(seq "$runs"); do
        values="$values $(frame_ms "$@")"
    done
    echo $values | tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

per_frame() {
    local name="$1"
    shift
    local captured=$((warm + frames / 2))
    VORNA_GL_CAPTURE="$work/frame.trace" VORNA_GL_CAPTURE_FRAME="$captured" VORNA_GL_CAPTURE_SIZE=1136x640 \
        VORNA_GL_CAPTURE_PNG="$pictures/$name-game.png" LD_PRELOAD="$capture_library" \
        "$build/vorna-player" -datafolder "$work/Data" -virtual-clock -screen 1136x640 -frames "$((captured + 2))" "$@" \
        > "$work/capture.log" 2>&1 || { tail -20 "$work/capture.log"; exit 1; }
    if grep -q "cannot be replayed\|incomplete" "$work/capture.log"; then
        grep "GL capture" "$work/capture.log" >&2
        exit 1
    fi
    "$build/vorna-gl-replay" "$work/frame.trace" -png "$pictures/$name-replay.png" > /dev/null
    local picture
    picture="$("$build/vorna-gl-replay" -compare "$pictures/$name-game.png" "$pictures/$name-replay.png" -tolerance 0.001)" ||
        { echo "$name: the replay draws another picture than the game: $picture" >&2; exit 1; }
    local game null gl
    game="$(median_ms player "$@")"
    null="$(median_ms player -graphics-api null "$@")"
    gl="$(median_ms replay)"
    awk -v name="$name" -v g="$game" -v r="$gl" -v n="$null" -v cores="$cores" -v runs="$runs" -v picture="$picture" 'BEGIN {
        printf "%-8s %7.2f ms CPU per frame; GL replay %7.2f ms, over the game %.3f; null device %6.2f ms, share %.3f (cores %s, medians of %d)\n",
            name, g, r, (g > 0 ? r / g : 0), n, (g > 0 ? n / g : 0), cores, runs
        printf "         replayed frame against the game%s: %s\n", "", picture
    }'
    if [ -n "${VORNA_BENCH_RATIOS:-}" ]; then
        awk -v name="$name" -v g="$game" -v r="$gl" -v n="$null" 'BEGIN {
            printf "GameFrame/%s/GLReplay %.6f\nGameFrame/%s/NullDeviceShare %.6f\n", name, (g > 0 ? r / g : 0), name, (g > 0 ? n / g : 0)
        }' >> "$VORNA_BENCH_RATIOS"
    fi
}

per_frame title
per_frame riding -scene Area1 -events "$work/ride.txt"
