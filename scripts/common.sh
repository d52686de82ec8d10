# shellcheck shell=bash
# Shared by the scripts: build folders, compiler cache, and the one release build and demo
# data root that the README's commands and CI use alike.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$repo"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
jobs="$(nproc)"
# Runs a step of a script and prints how long it took ("time: <step> <seconds> s") on
# standard error, so a step whose output is thrown away still shows its time.
timed() {
    local step="$1" start=$SECONDS
    shift
    "$@"
    echo "time: $step $((SECONDS - start)) s" >&2
}

# The optimised build of the program, its demo-data tool and the benchmarks, one object per
# source and no precompiled header, as a newcomer's machine builds it (scripts/run.sh,
# scripts/bench.sh; scripts/test.sh builds the same to prove it does).
release_build() {
    local build="$1"
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSTRIKA_TESTS=OFF \
        -DVOSTRIKA_UNITY=OFF -DVOSTRIKA_PCH=OFF >/dev/null
    cmake --build "$build" -j "$jobs"
}

# A demo data root at <root> from the build <build>, made when it has no practice settings
# yet (its last line says the user signed in at the start and the administrator password;
# VOSTRIKA_DEMO_ADMIN_PASSWORD sets the password), with the shipped data the build laid out;
# files the data root already has stay as they are.
demo_root() {
    local build="$1" root="$2"
    if [ ! -f "$root/Info.KV1" ]; then
        rm -rf "$root"
        "$build/tools/demo_data/vostrika_demo_data" --root "$root" --patients 200 \
            --data "$build/data" --admin-password "${VOSTRIKA_DEMO_ADMIN_PASSWORD:-pelto}"
    fi
    shipped_data "$build" "$root"
}

shipped_data() {
    local build="$1" root="$2" folder
    for folder in lng files theme/0 icons img; do
        mkdir -p "$root/$folder"
        cp -rn "$build/data/$folder/." "$root/$folder/"
    done
}

# Runs the program of <build> on <root>; without a display, under xvfb-run, so it also works
# on a machine without a screen. The program's own arguments follow.
run_program() {
    local build="$1" root="$2"
    shift 2
    export VOSTRIKA_DATA_ROOT="$root"
    export VOSTRIKA_SHIPPED_DATA="$build/data"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        xvfb-run -a "$build/src/app/vostrika" "$@"
    else
        "$build/src/app/vostrika" "$@"
    fi
}
