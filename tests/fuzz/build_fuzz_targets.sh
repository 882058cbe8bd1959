#!/usr/bin/env bash
# Builds both fuzz targets as docs/own-building.md and docs/own-rooms.md say, each in a build
# folder of its own made fresh (as from a clean checkout), then lets each read its seeds
# once: no fuzzing, only that the targets build, start and read what they are given.
# Usage: tests/fuzz/build_fuzz_targets.sh SOURCE_DIR RUN_DIR
set -euo pipefail
source_dir="$1"
run_dir="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/fuzz-targets.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$source_dir"
for target in model:building_fuzzer rooms:picture_fuzzer; do
  area="${target%%:*}"
  binary="${target##*:}"
  build="$work/$area"
  cmake -S "$area/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ > "$work/$area-configure.log" 2>&1 ||
    { cat "$work/$area-configure.log"; exit 1; }
  cmake --build "$build" -j 2 > "$work/$area-build.log" 2>&1 || { tail -40 "$work/$area-build.log"; exit 1; }
  if [ "$area" = model ]; then
    bash model/fuzz/make_seeds.sh "$work/$area-seeds" "$run_dir/generated/meshes/Box.mesh" > /dev/null
  else
    bash rooms/fuzz/make_seeds.sh "$work/$area-seeds" > /dev/null
  fi
  ASAN_OPTIONS=detect_leaks=0 TMPDIR="$work" "$build/$binary" -runs=0 "$work/$area-seeds" > "$work/$area-run.log" 2>&1 ||
    { tail -40 "$work/$area-run.log"; exit 1; }
  echo "$binary: built, read $(ls "$work/$area-seeds" | wc -l) seeds"
done
