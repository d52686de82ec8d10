#!/usr/bin/env bash
# Set-up, a release build, a demo data root when there is none, then the program on it.
#   bash scripts/run.sh            the demo data root build-run/demo-root (when it is made,
#                                  its user, who is signed in at the start, and the
#                                  administrator password are printed; VOSTRIKA_DEMO_ADMIN_PASSWORD sets the password)
#   bash scripts/run.sh --empty    a fresh empty data root (new installation and wizard)
# VOSTRIKA_EMPTY=1 does what --empty does. Without a display the program runs under
# xvfb-run, so the command also works on a machine without a screen.
set -euo pipefail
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
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRIKA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

if [ "$empty" = "1" ]; then
    root="$build/empty-root"
    rm -rf "$root"
    mkdir -p "$root"
else
    root="$build/demo-root"
    if [ ! -f "$root/Info.KV1" ]; then
        rm -rf "$root"
        # The demo's administrator password (the control center's protected tiles, "Login as
        # admin"); the generator's last line says it and which user is signed in.
        admin_password="${VOSTRIKA_DEMO_ADMIN_PASSWORD:-pelto}"
        "$build/tools/demo_data/vostrika_demo_data" --root "$root" --patients 200 \
            --data "$build/data" --admin-password "$admin_password"
    fi
fi

# The shipped data the build laid out; files the data root already has stay as they are.
shipped="$build/data"
for folder in lng files theme/0 icons img; do
    mkdir -p "$root/$folder"
    cp -rn "$shipped/$folder/." "$root/$folder/"
done

export VOSTRIKA_DATA_ROOT="$root"
export VOSTRIKA_SHIPPED_DATA="$shipped"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$build/src/app/vostrika"
fi
exec "$build/src/app/vostrika"
