#!/usr/bin/env bash
# Set-up; the README's program built as a newcomer builds it and started on a demo data root
# until its main window shows; a build with AddressSanitizer and UndefinedBehaviorSanitizer
# and every test; then the bounded fuzz run. Exits non-zero when anything fails.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
timed setup bash "$repo/scripts/setup.sh"
# What the machine's default compiler refuses in the tests, which CI builds with clang.
timed test_sources python3 "$repo/scripts/check_test_sources.py" "$repo/tests" "$repo/fuzz" \
    "$repo/bench"

# The test build below compiles in unity groups over a precompiled header, where a source
# that leans on its neighbour's includes still compiles: this build, the one scripts/run.sh
# and scripts/bench.sh make, is where such a source fails.
timed release_build release_build "$repo/build-run"
timed start_check bash "$repo/scripts/start_check.sh" "$repo/build-run"

build="$repo/build-test"
timed configure cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVOSTRIKA_SANITIZE=ON -DVOSTRIKA_UNITY=ON -DVOSTRIKA_BENCH=OFF >/dev/null
timed build cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Three tests a core and two more: most tests wait on a timer, a child process or a local
# server for most of their time (a whole run spends about a third of its time on a processor).
timed tests ctest --test-dir "$build" --output-on-failure -j "$((jobs * 3 + 2))" --timeout 600

# A clang sanitizer build has the fuzz targets already (CMakeLists.txt).
if grep -q '^VOSTRIKA_FUZZ_IN_TESTS:INTERNAL=ON$' "$build/CMakeCache.txt"; then
    export VOSTRIKA_FUZZ_BUILD="$build"
fi
bash "$repo/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
