#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time; fails on a crash.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# VOSTRIKA_FUZZ_BUILD: a clang sanitizer build folder whose libraries the targets reuse
# (scripts/test.sh passes its own); without it, a build of the libraries for fuzzing alone.
seconds="${1:-30}"
build="${VOSTRIKA_FUZZ_BUILD:-$repo/build-fuzz}"
fuzz_build() {
    if [ -z "${VOSTRIKA_FUZZ_BUILD:-}" ]; then
        CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSTRIKA_FUZZ=ON >/dev/null
    fi
    cmake --build "$build" -j "$jobs" --target all_fuzz
}
timed fuzz_build fuzz_build
targets=$(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
[ -n "$targets" ] || { echo "fuzz: no targets built"; exit 1; }
count=$(echo "$targets" | wc -l)
per=$(( seconds / count )); [ "$per" -ge 5 ] || per=5
export ASAN_OPTIONS="detect_leaks=0"
start=$SECONDS
for t in $targets; do
    name=$(basename "$t")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$repo/fuzz/seeds/${name#fuzz_}"
    dict="$seeds.dict"  # element names and separators of the file a target reads, if any
    echo "fuzz: $name for ${per}s"
    if ! "$t" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        $( [ -f "$dict" ] && echo "-dict=$dict" ) \
        "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >"$build/$name.log" 2>&1; then
        tail -n 60 "$build/$name.log"
        echo "fuzz: $name FAILED"
        exit 1
    fi
done
echo "time: fuzz_run $((SECONDS - start)) s"
echo "fuzz: all targets ran without a crash"
