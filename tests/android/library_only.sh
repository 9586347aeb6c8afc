#!/bin/bash
# The phone's build: ACRE_PHONE_LIBRARY_ONLY configures and builds libacreland_android.so from
# a fresh folder without asking for GoogleTest, Google Benchmark, SDL2 or SFML, and makes no
# test, benchmark, tool or other platform.
#   library_only.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
out=$2
rm -rf "$out"
cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DACRE_PHONE_LIBRARY_ONLY=ON \
  > "$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
if grep -E -i '^(GTest|benchmark|SDL2|SFML)[A-Za-z_]*:' "$out/CMakeCache.txt"; then
  echo "library_only: the phone's build asked for a library a phone build does not have" >&2
  exit 1
fi
targets=$(ninja -C "$out" -t targets all | sed 's/:.*//')
for unwanted in acreland acreland_headless acre_desktop acre_runner acre_assets acre_test_support \
                acreland_monkey engine_core_tests; do
  if grep -qx "$unwanted" <<<"$targets"; then
    echo "library_only: the phone's build makes $unwanted" >&2
    exit 1
  fi
done
ninja -C "$out" -j4 acreland_android > "$out.build.log" 2>&1 || { tail -30 "$out.build.log"; exit 1; }
test -f "$out/platform/android/libacreland_android.so"
echo "library_only: libacreland_android.so built alone"
