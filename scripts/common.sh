# Shared by the scripts: build folders and compiler cache.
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
