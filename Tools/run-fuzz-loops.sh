#!/usr/bin/env bash
# Runs each fuzz loop of the test suites for a given time (meant for the sanitizer build), all
# loops side by side. Serialized files, archives and cooked meshes have coverage-guided targets
# (Tests/Fuzz) that read the same way with the same seeds and more checks, so only the loops
# without one run here. Usage: run-fuzz-loops.sh <build dir> [seconds]
set -uo pipefail
build="${1:?build dir}"
seconds="${2:-60}"
# executable, test filter, variable that sets the loop's time
loops=(
    "PersistentManagerTests ReferenceFuzz.* VORNA_REFERENCE_FUZZ_SECONDS"
)
pids=()
names=()
for loop in "${loops[@]}"; do
    read -r name filter variable <<< "$loop"
    exe=$(find "$build/Tests" -type f -perm -u+x -name "$name" | head -n 1)
    if [ -z "$exe" ]; then echo "no $name in $build"; exit 1; fi
    (cd "$(dirname "$exe")" && env "$variable=$seconds" "./$name" --gtest_filter="$filter" --gtest_brief=1) > "$build/fuzz-$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "== fuzz ${names[$i]}: $(grep -E 'mutated|runs' "$build/fuzz-${names[$i]}.log" | tail -n 1)"
    else
        echo "== fuzz ${names[$i]} FAILED"; cat "$build/fuzz-${names[$i]}.log"; status=1
    fi
done
exit $status
