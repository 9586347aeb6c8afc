#!/usr/bin/env bash
# Builds the web page into BUILD/web/ from the same sources as the native build: the program
# (Emscripten, in BUILD/web-build, with the libraries scripts/web-deps.sh builds once into
# BUILD/web-deps), the page's own files (copied on every build), the icons drawn from the game's
# pictures, and the native build's generated assets packed per part of the game
# (platform/web/pack_assets.py). What the page loads is precompressed beside it (FILE.gz) for
# the server to send with "Content-Encoding: gzip".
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
# Set up once, and again when the native build's gate setting has changed since.
web_gate=$(sed -n 's/^ACRE_PARENTAL_GATE:BOOL=//p' "$web_build/CMakeCache.txt" 2>/dev/null || true)
if [ ! -f "$web_build/build.ninja" ] || [ "$web_gate" != "${gate:-OFF}" ]; then
  emcmake cmake -S . -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DACRE_PARENTAL_GATE="${gate:-OFF}" \
    -DACRE_WEB_DEPS="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" >/dev/null
fi
if ! out=$(ninja -C "$web_build" acreland_web 2>&1); then
  echo "$out" >&2
  exit 1
fi

web=$build/web
mkdir -p "$web/data"
# Left over from builds that preloaded the whole asset folder.
rm -f "$web"/acreland.data "$web"/acreland.data.gz
for f in index.html page.js sw.js app.webmanifest; do
  cp "platform/web/$f" "$web/$f"
done
for f in acreland.js acreland.wasm; do
  cp -u "$web_build/platform/web/$f" "$web/$f"
done
python3 platform/web/make_icons.py "$build/assets/MainScreen_Character_1.png" "$web/icon" 192 512
python3 platform/web/pack_assets.py --sources . assets/manifest "$build/assets" "$web/data" \
  "$web/acreland.wasm" "$web/acreland.js"
for f in index.html page.js sw.js app.webmanifest acreland.js acreland.wasm data/packs.json; do
  if [ ! -f "$web/$f.gz" ] || [ "$web/$f" -nt "$web/$f.gz" ]; then
    gzip -9 -n -k -f "$web/$f"
  fi
done
echo "web page: $web/index.html"
