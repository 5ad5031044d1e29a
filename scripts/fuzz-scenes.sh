#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer + UBSan) and runs one. Not part
# of the normal build.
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
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# The engine, instrumented for coverage, built by CMake with clang.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 -g $san -fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="-O1 -g $san" \
  -DMORPHRACE_WERROR=OFF -DBUILD_TESTING=OFF -DMORPHRACE_BUILD_BENCH=OFF -DMORPHRACE_BUILD_RENDER=OFF >/dev/null
cmake --build "$build" --target mr_engine mr_sdk -j "$jobs"

libs="$(pkg-config --libs bullet) $(pkg-config --libs cpp-httplib) -lspdlog -lfmt -lsqlite3 -lbox2d -lpthread"
cxx="clang++-14 -std=c++20 -O1 -g $san -fsanitize=fuzzer -I$root -isystem /usr/include/bullet
  -DSPDLOG_COMPILED_LIB -DSPDLOG_SHARED_LIB -DSPDLOG_FMT_EXTERNAL -DFMT_SHARED"
if [ "$target" = scenes ]; then
  $cxx "$root/fuzz/scene_loader_fuzz.cpp" "$build/engine/libmr_engine.a" $libs -o "$build/scene_loader_fuzz"
  set -- "$root/fuzz/seeds" "$root/tests/fixtures/scenes"
  binary=scene_loader_fuzz
  extra="-dict=$root/fuzz/scene.dict -max_len=16384"
elif [ "$target" = drive ]; then
  $cxx "$root/fuzz/drive_request_fuzz.cpp" "$root"/app/drive/*.cpp "$build/sdk/libmr_sdk.a" "$build/engine/libmr_engine.a" $libs -o "$build/drive_request_fuzz"
  set -- "$root/fuzz/seeds-drive"
  binary=drive_request_fuzz
  extra="-dict=$root/fuzz/drive.dict -max_len=4096"
elif [ "$target" = scenario ]; then
  $cxx "$root/fuzz/scenario_fuzz.cpp" "$build/sdk/libmr_sdk.a" "$build/engine/libmr_engine.a" $libs -o "$build/scenario_fuzz"
  set -- "$root/fuzz/seeds-scenario"
  binary=scenario_fuzz
  extra="-dict=$root/fuzz/scenario.dict -max_len=8192"
fi

mkdir -p "$build/corpus-$target"
cd "$build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "./$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 $extra "$build/corpus-$target" "$@"
