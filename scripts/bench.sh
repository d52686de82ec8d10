#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; each prints "<topic> ratio: <x>" last.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$repo/scripts/setup.sh"
build="$repo/build-bench"
release_build "$build"
export QT_QPA_PLATFORM=offscreen
for b in $(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' | sort); do
    echo "== $(basename "$b")"
    "$b"
done
