#!/usr/bin/env bash
# The grown-up's gate in the web page built from this build folder (web_gate.mjs), against the
# headless runner's frame of the same moment. The web libraries and puppeteer-core are built or
# installed once per build folder; where the default build folder already has them (CI's ./test
# made them), they are taken from there.
#   web_gate.sh SOURCE BUILD HEADLESS_RUNNER FRAME_COMPARE WORK
set -euo pipefail
src=$1 build=$2 runner=$3 compare=$4 work=$5

for part in web-deps web-test; do
  if [ ! -e "$build/$part" ] && [ -d "$src/build/$part" ] && [ "$(realpath "$build")" != "$(realpath "$src/build")" ]; then
    ln -s "$src/build/$part" "$build/$part"
  fi
done
"$src/scripts/web-build.sh" "$build" >/dev/null
"$src/tests/web/puppeteer-deps.sh" "$src" "$build"
cp "$src/tests/gate/web_gate.mjs" "$build/web-test/"

rm -rf "$work"
mkdir -p "$work"
"$runner" --headless --script "$src/tests/gate/web_gate.script" --seed 1 \
  --shots "$work/reference" --log "$work/reference.log" >/dev/null
grep -q '"ev":"gate","state":"up","question":"45+26"' "$work/reference.log" || {
  echo "FAIL: the gate no longer asks 45 + 26 with seed 1: web_gate.mjs's keys need a new look" >&2
  exit 1
}

coproc server { exec python3 "$src/platform/web/serve.py" "$build/web"; }
trap 'kill $server_PID 2>/dev/null || true' EXIT
read -r address <&"${server[0]}" || { echo "the page server did not start" >&2; exit 1; }
node --test-reporter=spec "$build/web-test/web_gate.mjs" "$address" "$work/reference" "$compare" \
  "$work/page"
