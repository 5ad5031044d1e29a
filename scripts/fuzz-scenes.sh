#!/bin/sh
# Builds one fuzz target with the fuzz preset (clang, libFuzzer + AddressSanitizer + UBSan) and
# runs it. Not part of the normal build.
#   scripts/fuzz-scenes.sh [SECONDS] [scenes|drive|scenario]   (default: 300 seconds of the scene loader)
#   FUZZ_BUILD_DIR=/tmp/fuzz scripts/fuzz-scenes.sh 60 drive
# "scenes" feeds scene files to the loader; "drive" feeds request lines to the automation driver;
# "scenario" feeds scenario files to the SDK sandbox.
# Findings (crash-*, timeout-*, leak-*) land in the build folder; each target's corpus grows in
# $FUZZ_BUILD_DIR/corpus-<target>, seeded from fuzz/seeds* and tests/fixtures/scenes.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-300}
target=${2:-scenes}
case "$target" in scenes|drive|scenario) ;; *) echo "fuzz-scenes.sh: expected target 'scenes', 'drive' or 'scenario', got '$target'" >&2; exit 2;; esac
jobs=${FUZZ_JOBS:-$(nproc)}

# The fuzz preset: clang with libFuzzer, AddressSanitizer and UBSan; the libraries are instrumented
# for coverage and only the chosen target and what it links are built.
case "$target" in
  scenes)   binary=scene_loader_fuzz;  extra="-dict=$root/fuzz/scene.dict -max_len=16384"
            set -- "$root/fuzz/seeds" "$root/tests/fixtures/scenes" ;;
  drive)    binary=drive_request_fuzz; extra="-dict=$root/fuzz/drive.dict -max_len=4096"
            set -- "$root/fuzz/seeds-drive" ;;
  scenario) binary=scenario_fuzz;      extra="-dict=$root/fuzz/scenario.dict -max_len=8192"
            set -- "$root/fuzz/seeds-scenario" ;;
esac
(cd "$root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" --target "$binary" -j "$jobs"

mkdir -p "$build/corpus-$target"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/bin/$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 $extra "$build/corpus-$target" "$@"
