#!/usr/bin/env bash
# Runs every coverage-guided fuzz target of a fuzz build (Tests/Fuzz) for a given time, a given
# number side by side, each from its seed corpus (Tests/Fuzz/Corpus/<name>) and the corpus its
# earlier runs grew (<build>/fuzz-corpus/<name>). An input that crashes, trips a sanitizer or an
# invariant, or takes longer than the timeout is kept in <build>/fuzz-findings/<name>/ and fails
# the run. Usage: run-fuzz-targets.sh <build dir> [seconds] [jobs] [target names...] (all by default)
# FUZZ_SEED sets the mutations' random seed (0: a fresh one each run). Runs are not repeatable
# even so: the coverage the instrumented code reports varies between processes (threads, first
# uses, addresses compared), and the fuzzer follows it; a finding is kept as a seed instead.
set -uo pipefail
build="${1:?build dir}"
seconds="${2:-15}"
seed="${FUZZ_SEED:-0}"
jobs="${3:-2}"
shift $(( $# < 3 ? $# : 3 ))
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$build" && pwd)"
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=0"
export LSAN_OPTIONS="suppressions=$source_dir/Tools/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"

run_target() {
    local exe="$1" name
    name="$(basename "$exe")"
    name="${name#fuzz-}"
    local corpus="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name" log="$build/fuzz-logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    touch "$log.start"
    local seeds=()
    [ -d "$source_dir/Tests/Fuzz/Corpus/$name" ] && seeds=("$source_dir/Tests/Fuzz/Corpus/$name")
    # A read may take at most 15 s (inputs are at most a few hundred KB; the sanitizer tree is not
    # optimised), and use at most 2 GB.
    if "$exe" -seed="$seed" -max_total_time="$seconds" -timeout=15 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" > "$log" 2>&1; then
        local runs cov
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
        cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
        echo "== fuzz $name: $runs runs, $cov, corpus $(ls "$corpus" | wc -l)"
    else
        echo "== fuzz $name FAILED (findings in $findings)"
        # The report from its first line (a machine that goes away keeps nothing else), and each
        # small finding in base64, so that it can be read back and run anywhere.
        local first
        first=$(grep -n -m 1 -E '^==[0-9]+==ERROR|runtime error|fuzz invariant|deadly signal|ERROR: libFuzzer' "$log" | cut -d: -f1)
        sed -n "$(( ${first:-1} > 10 ? ${first:-1} - 10 : 1 )),+70p" "$log"
        find "$findings" -type f -newer "$log.start" -size -16k | while read -r finding; do
            echo "== finding $(basename "$finding") in base64:"
            base64 -w 0 "$finding"
            echo
        done
        return 1
    fi
}
export -f run_target
export build seconds seed source_dir

if [ $# -gt 0 ]; then
    targets=$(for name in "$@"; do echo "$build/fuzz/fuzz-$name"; done)
else
    targets=$(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x -name 'fuzz-*' | sort)
fi
if [ -z "$targets" ]; then echo "no fuzz targets in $build/fuzz"; exit 1; fi
echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {}
