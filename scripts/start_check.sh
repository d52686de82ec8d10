#!/usr/bin/env bash
# Starts the program of a build on a fresh demo data root, as scripts/run.sh does, and fails
# unless it reaches its main window: bash scripts/start_check.sh <build folder>
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$1"
# A data root and user settings of the check's own: what the machine's user ran before (a
# previous run's mark, another installation's path) would stand in front of the main window.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config"
demo_root "$build" "$scratch/demo-root" >/dev/null
# The program says itself what it reached and ends (VOSTRIKA_CHECK_START, in seconds); the
# time-out is for a program that hangs past that. The inner shell expands its own arguments.
# shellcheck disable=SC2016
if ! VOSTRIKA_CHECK_START=120 timeout -k 10 180 \
        bash -c 'source "$1"; run_program "$2" "$3"' _ "$repo/scripts/common.sh" "$build" \
        "$scratch/demo-root"; then
    echo "start_check: the program of $build did not reach its main window on a demo data root" >&2
    exit 1
fi
