#!/usr/bin/env bash
# Set-up, build with AddressSanitizer and UndefinedBehaviorSanitizer, run every test, then the
# bounded fuzz run. Exits non-zero when anything fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
timed setup bash "$repo/scripts/setup.sh"

build="$repo/build-test"
timed configure cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVOSTRIKA_SANITIZE=ON -DVOSTRIKA_UNITY=ON >/dev/null
timed build cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# One more test than cores: a test waits on the disk, a child process or a local server for a
# part of its time.
timed tests ctest --test-dir "$build" --output-on-failure -j "$((jobs + 1))" --timeout 600

# A clang sanitizer build has the fuzz targets already (CMakeLists.txt).
if grep -q '^VOSTRIKA_FUZZ_IN_TESTS:INTERNAL=ON$' "$build/CMakeCache.txt"; then
    export VOSTRIKA_FUZZ_BUILD="$build"
fi
bash "$repo/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"
