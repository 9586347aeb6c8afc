#!/usr/bin/env bash
# puppeteer-core as tests/web's lock file pins it, installed once into BUILD/web-test (again when
# the lock file changes). The browser tests and the web benchmark run from there.
#   tests/web/puppeteer-deps.sh SOURCE BUILD
set -euo pipefail
src=$1 build=$2
deps=$build/web-test
if ! cmp -s "$src/tests/web/package-lock.json" "$deps/package-lock.json"; then
  rm -rf "$deps"
  mkdir -p "$deps"
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$deps/"
  (cd "$deps" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
