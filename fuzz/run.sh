#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60), starting from its seed corpus in fuzz/corpus/TARGET.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      TARGET: numbers, settings, actions, designs, goals,
#                                          autosave (default all)
#
# The build goes to build/fuzz (UD_FUZZ_BUILD overrides it); the growing corpus and any
# failing input are kept under it in corpus/ and artifacts/. Exits with 1 when a fuzzer
# finds a fault or a sanitizer reports one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(numbers settings actions designs goals autosave)
build="${UD_FUZZ_BUILD:-build/fuzz}"

if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DUD_BUILD_FUZZ=ON -DUD_BUILD_TESTS=OFF
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# The settings and action fuzzers write world.ini into a temporary folder at every input.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts"
    mkdir -p "$corpus" "$artifacts"
    log="$build/fuzz-$target.log"
    echo "== fuzz_$target for ${seconds}s (log: $log)"
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
        grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec" "$log" || true
    else
        echo "fuzz_$target FAILED:"
        grep -E -A12 "ERROR|runtime error|fuzzer:" "$log" | head -40 || tail -40 "$log"
        failed+=("$target")
    fi
done

if ((${#failed[@]})); then
    echo "fuzzers that found a fault: ${failed[*]} (inputs in $build/artifacts)"
    exit 1
fi
echo "fuzzers: no findings"
