#!/usr/bin/env bash
# Builds everything (game, platforms, tests, benchmarks) in the build types a studio uses beside
# the suite's RelWithDebInfo: Debug and Release with GCC, and Release with clang. Warnings are
# errors in every one, so a warning that only one optimiser or one compiler raises stops CI.
#   scripts/build-types.sh            # all three, into build-debug/, build-release/, build-clang/
#   scripts/build-types.sh release    # only the ones named
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ACRE_JOBS:-$(nproc)}
prefix=${ACRE_BUILD_DIR:-build}

build() {
  local name=$1 type=$2 cc=$3 cxx=$4
  local dir="$prefix-$name"
  echo "== $name: $type, $cxx"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DACRE_WERROR=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  ninja -C "$dir" -j "$jobs"
}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(debug release clang)
for w in "${wanted[@]}"; do
  case "$w" in
    debug) build debug Debug gcc g++ ;;
    release) build release Release gcc g++ ;;
    clang) build clang Release clang clang++ ;;
    *) echo "build-types.sh: unknown build type '$w' (debug, release, clang)" >&2; exit 2 ;;
  esac
done
echo "== every build type built without a warning"
