#!/usr/bin/env bash
# The web page's frame rate for screens of different sizes and densities (canvas_bench.mjs),
# in the system chromium. Builds the page and the browser tests' puppeteer-core first.
#   bench/web/run.sh [BUILD] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$src/build}")
rounds=${2:-3}
"$src/scripts/web-build.sh" "$build" >/dev/null
"$src/tests/web/puppeteer-deps.sh" "$src" "$build"
deps=$build/web-test
cp "$here/canvas_bench.mjs" "$deps/"
coproc server { exec python3 "$src/platform/web/serve.py" "$build/web"; }
trap 'kill $server_PID 2>/dev/null || true' EXIT
read -r address <&"${server[0]}"
node "$deps/canvas_bench.mjs" "$address" "$rounds"
