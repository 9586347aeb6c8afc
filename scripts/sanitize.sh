#!/usr/bin/env bash
# The sanitizer build: everything built with AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer into build-asan/, then the suites, every level's runner script, the
# tour and a monkey run; any report stops its program and fails its test. Left out: the web page
# (not native code), the desktop window scripts (a real X server's libraries), the Android
# library in a Java VM, the test that counts allocations by replacing the global operator new
# and the test of the profile's memory split, which reads glibc's heap (the sanitizer's
# allocator owns both). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ACRE_SANITIZE_BUILD_DIR:-build-asan}
jobs=${ACRE_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACRE_SANITIZE=ON >/dev/null
ninja -C "$build" -j "$jobs"

root=$(pwd)
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp
export LD_PRELOAD=$root/$build/tools/sanitizers/libacre_keep_gl_driver.so
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^(web|desktop|android)\.|^FrameAllocation\.|^reliability\.profile_memory$' "$@"
