#!/usr/bin/env bash
# Builds the web page into BUILD/web/ (index.html and what it loads), from the same sources as
# the native build: the native build's generated assets are preloaded, the libraries come from
# scripts/web-deps.sh (built once into BUILD/web-deps), the Emscripten build lives in
# BUILD/web-build.
#   scripts/web-build.sh [BUILD]          BUILD: the native build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" acre_assets >/dev/null

scripts/web-deps.sh "$build/web-deps"
prefix=$build/web-deps/prefix
web_build=$build/web-build
# The page is built with the native build's grown-up's gate setting.
gate=$(sed -n 's/^ACRE_PARENTAL_GATE:BOOL=//p' "$build/CMakeCache.txt")
if [ ! -f "$web_build/build.ninja" ]; then
  emcmake cmake -S . -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DACRE_PARENTAL_GATE="${gate:-OFF}" \
    -DACRE_WEB_DEPS="$prefix" -DACRE_WEB_ASSETS="$build/assets" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null
fi
if ! out=$(ninja -C "$web_build" acreland_web 2>&1); then
  echo "$out" >&2
  exit 1
fi

mkdir -p "$build/web"
for f in index.html acreland.js acreland.wasm acreland.data; do
  cp -u "$web_build/platform/web/$f" "$build/web/$f"
done
echo "web page: $build/web/index.html"
