#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time; fails on a crash.
set -euo pipefail
# shellcheck source=common.sh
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
# NUL-separated and read into an array, so a path with a blank stays one word.
mapfile -d '' -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -print0 | sort -z)
[ "${#targets[@]}" -gt 0 ] || { echo "fuzz: no targets built"; exit 1; }
count=${#targets[@]}
per=$(( seconds / count )); [ "$per" -ge 5 ] || per=5
export ASAN_OPTIONS="detect_leaks=0"
# The search follows one fixed seed from the saved seeds alone (a fresh corpus), so a run
# fails only on what a change brought; another seed (FUZZ_SEED) looks elsewhere. What a
# search finds is mended and its input saved among the target's seeds, which every run
# replays first.
fuzz_seed="${FUZZ_SEED:-1}"
limits=(-timeout=10 -rss_limit_mb=2048)
# One target: its saved seeds replayed, then the search; its log is the target's own.
fuzz_one() {
    local t="$1" name corpus seeds dict dict_arg=() seeds_arg=()
    name=$(basename "$t")
    corpus="$build/corpus/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    : >"$build/$name.log"
    seeds="$repo/fuzz/seeds/${name#fuzz_}"
    dict="$seeds.dict"  # element names and separators of the file a target reads, if any
    if [ -d "$seeds" ]; then
        echo "fuzz: $name replays its seeds"
        if ! "$t" -runs=0 "${limits[@]}" -artifact_prefix="$build/$name-" "$seeds" \
                >>"$build/$name.log" 2>&1; then
            failed "$name" "a saved input"
            return 1
        fi
    fi
    echo "fuzz: $name for ${per}s, seed $fuzz_seed"
    # Arrays, not words echoed back, so a path with a blank stays one argument.
    [ ! -f "$dict" ] || dict_arg=("-dict=$dict")
    [ ! -d "$seeds" ] || seeds_arg=("$seeds")
    if ! "$t" -seed="$fuzz_seed" -max_total_time="$per" "${limits[@]}" -print_final_stats=0 \
            -artifact_prefix="$build/$name-" "${dict_arg[@]}" \
            "$corpus" "${seeds_arg[@]}" >>"$build/$name.log" 2>&1; then
        failed "$name" "seed $fuzz_seed"
        return 1
    fi
}
failed() {
    tail -n 60 "$build/$1.log"
    echo "fuzz: $1 FAILED ($2)"
}
# A target runs on one processor: as many run at once as there are processors, each for
# its whole time.
start=$SECONDS
failures="$build/fuzz_failed"
rm -f "$failures"
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    { fuzz_one "$t" || basename "$t" >>"$failures"; } &
done
wait
echo "time: fuzz_run $((SECONDS - start)) s"
[ ! -s "$failures" ] || { echo "fuzz: failed: $(tr '\n' ' ' <"$failures")"; exit 1; }
echo "fuzz: all targets ran without a crash"
