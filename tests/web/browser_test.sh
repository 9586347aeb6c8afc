#!/usr/bin/env bash
# Builds the web page and plays it in headless chromium (browser_test.mjs).
#   browser_test.sh SOURCE BUILD HEADLESS_RUNNER FRAME_COMPARE WORK
set -euo pipefail
src=$1 build=$2 runner=$3 compare=$4 work=$5

"$src/scripts/web-build.sh" "$build" >/dev/null

"$src/tests/web/puppeteer-deps.sh" "$src" "$build"
deps=$build/web-test
cp "$src/tests/web/browser_test.mjs" "$deps/"

rm -rf "$work"
mkdir -p "$work"
"$runner" --headless --script "$src/tests/web/reference.script" --seed 1 \
  --shots "$work/reference" --log "$work/reference.log" >/dev/null

# The server prints its address once it listens.
coproc server { exec python3 "$src/platform/web/serve.py" "$build/web"; }
trap 'kill $server_PID 2>/dev/null || true' EXIT
read -r address <&"${server[0]}" || { echo "the page server did not start" >&2; exit 1; }

node --test-reporter=spec "$deps/browser_test.mjs" "$address" "$work/reference" "$compare" "$work/page" \
  "$src" "$build/web"
