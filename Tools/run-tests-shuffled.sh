#!/usr/bin/env bash
# Runs every test executable under <build>/Tests once more, in a shuffled order and twice over,
# so that a test that leans on state another test left behind (a hook, a module's globals)
# fails here. Programs labelled player-runs, whose cases each run the player in processes of
# their own and leave no engine state in the program, ran shuffled in make test already and are
# not run again. The seed of a failing run is in its log ("Randomizing tests' orders with a seed
# of N"); --gtest_random_seed=N replays it. Usage: run-tests-shuffled.sh <build dir> [jobs]
set -uo pipefail
build="${1:?build dir}"
jobs="${2:-2}"
logs="$build/shuffled-logs"
# The tests' shared shader cache, as CTest gives it (cmake/VornaHelpers.cmake).
export MESA_SHADER_CACHE_DIR="$(cd "$build" && pwd)/mesa-shader-cache"
rm -rf "$logs" && mkdir -p "$logs"
# The longest programs start first (CTest's recorded cost of each, where make test has run; a
# program CTest runs in shards costs the sum of its shards), so that the last to finish is a
# short one.
costs="$build/Testing/Temporary/CTestCostData.txt"
cost_of() {
    [ -f "$costs" ] || { echo 0; return; }
    awk -v name="$(basename "$1")" 'NF == 3 && ($1 == name || $1 ~ ("^" name "_[0-9]+$")) { sum += $3 } END { print sum + 0 }' "$costs"
}
mapfile -t executables < <(find "$build/Tests" -type f -perm -u+x -name '*Tests' | sort | while read -r exe; do
    echo "$(cost_of "$exe") $exe"
done | sort -s -k1,1 -g -r | cut -d' ' -f2-)
shuffled=" $(cd "$build" && ctest -N -L player-runs | sed -n 's/^ *Test *#[0-9]*: *//p' | sed 's/_[0-9]*$//' | sort -u | tr '\n' ' ') "
run_one() {
    local exe="$1" logs="$2" shuffled="$3"
    local name
    name=$(basename "$exe")
    [[ "$shuffled" == *" $name "* ]] && return 0
    if (cd "$(dirname "$exe")" && "./$name" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1) > "$logs/$name.log" 2>&1; then
        echo "passed shuffled: $name"
    else
        # The seed replays the order; the end of the log holds the failure (its start is the
        # device's start-up lines).
        echo "FAILED shuffled: $name"
        grep -m1 "Randomizing tests' orders" "$logs/$name.log"
        grep -E '^\[  FAILED  \]' "$logs/$name.log" | sort -u
        tail -n 60 "$logs/$name.log" | cut -c1-400
        return 1
    fi
}
export -f run_one
printf '%s\n' "${executables[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$shuffled"
