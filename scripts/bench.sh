#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; each prints "<topic> ratio: <x>" last.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$repo/scripts/setup.sh"
build="$repo/build-bench"
release_build "$build"
export QT_QPA_PLATFORM=offscreen
# NUL-separated and read into an array, so a path with a blank stays one word.
mapfile -d '' -t benches < <(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' -print0 | sort -z)
for b in "${benches[@]}"; do
    echo "== $(basename "$b")"
    "$b"
done
