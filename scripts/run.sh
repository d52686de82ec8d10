#!/usr/bin/env bash
# Set-up, a release build, a demo data root when there is none, then the program on it.
#   bash scripts/run.sh            the demo data root build-run/demo-root (when it is made,
#                                  its user, who is signed in at the start, and the
#                                  administrator password are printed; VOSTRIKA_DEMO_ADMIN_PASSWORD sets the password)
#   bash scripts/run.sh --empty    a fresh empty data root (new installation and wizard)
# VOSTRIKA_EMPTY=1 does what --empty does. Without a display the program runs under
# xvfb-run, so the command also works on a machine without a screen.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

empty="${VOSTRIKA_EMPTY:-0}"
for arg in "$@"; do
    case "$arg" in
        --empty) empty=1 ;;
        *) echo "run: unknown argument $arg" >&2; exit 2 ;;
    esac
done

bash "$repo/scripts/setup.sh"
build="$repo/build-run"
release_build "$build"

if [ "$empty" = "1" ]; then
    root="$build/empty-root"
    rm -rf "$root"
    mkdir -p "$root"
    shipped_data "$build" "$root"
else
    root="$build/demo-root"
    demo_root "$build" "$root"
fi
run_program "$build" "$root"
