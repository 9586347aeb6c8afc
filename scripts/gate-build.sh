#!/usr/bin/env bash
# The build with the grown-up's gate (-DACRE_PARENTAL_GATE=ON) in a folder of its own, and the
# gate's tests: only what they need is built (the game, its assets, the monkey, the tests, the
# window with the headless runner where SDL2 is there, and the web page, whose libraries and
# puppeteer-core come from the default build folder when it has them).
#   scripts/gate-build.sh [BUILD]          BUILD: the folder (default build-gate)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-gate}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACRE_PARENTAL_GATE=ON >/dev/null
targets=(gate_tests)
all_targets=$(ninja -C "$build" -t targets all)
for t in acreland acreland_headless frame_compare; do
  if grep -q "^$t:" <<<"$all_targets"; then targets+=("$t"); fi
done
ninja -C "$build" "${targets[@]}"
ctest --test-dir "$build" -L gate --output-on-failure -j "$(nproc)"
