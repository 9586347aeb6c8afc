#!/usr/bin/env bash
# Builds the web build's libraries once, with Emscripten, from Debian's own source packages:
# SDL2, SDL2_mixer (with its MP3 decoder), libpng, zlib and pugixml, installed into
#   $1 (default build/web-deps)/prefix
# A second run finds them there and does nothing. Emscripten's ports would download, so they
# are not used. The sources come through a private apt setup made from the machine's own apt
# sources (their deb entries turned into deb-src), so the machine's apt state is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build/web-deps}")
prefix=$root/prefix
stamp=$prefix/.complete
if [ -f "$stamp" ]; then exit 0; fi

export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
mkdir -p "$root/apt/lists/partial" "$root/apt/parts" "$root/apt/cache" "$root/src" "$prefix"

# The machine's sources as deb-src entries: one-line lists and deb822 files alike.
rm -f "$root"/apt/parts/*
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$root/apt/parts/machine.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" >"$root/apt/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$root/apt/parts"
  -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache"
  -o "APT::Sandbox::User=root")
echo "web-deps: fetching the Debian sources of SDL2, SDL2_mixer, libpng, zlib and pugixml"
apt-get "${apt_opts[@]}" -q update >/dev/null
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cd "$root/src"
for p in libsdl2 libsdl2-mixer libpng1.6 zlib pugixml; do
  if ! ls "$p"_*.dsc >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" -q source --download-only "$p/$release" >/dev/null
  fi
done

# Unpacks a source package (with Debian's patches) into $root/src/NAME once; prints the folder.
unpack() {
  local dsc
  dsc=$(ls "$root/src/$1"_*.dsc | head -n1)
  if [ ! -d "$root/src/$1" ]; then
    dpkg-source --no-check -x "$dsc" "$root/src/$1" >/dev/null
  fi
  echo "$root/src/$1"
}

cmake_web() {
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
  ninja -C "$build" -j "$jobs" install >/dev/null
}

echo "web-deps: zlib"
zsrc=$(unpack zlib)
mkdir -p "$root/obj/zlib" "$prefix/lib" "$prefix/include"
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do
  emcc -O2 -DHAVE_UNISTD_H -c "$zsrc/$c.c" -o "$root/obj/zlib/$c.o"
  objs+=("$root/obj/zlib/$c.o")
done
rm -f "$prefix/lib/libz.a"
emar rcs "$prefix/lib/libz.a" "${objs[@]}"
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"

echo "web-deps: libpng"
cmake_web "$(unpack libpng1.6)" "$root/obj/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DCMAKE_C_FLAGS="-I$prefix/include" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DSKIP_INSTALL_PROGRAMS=ON

echo "web-deps: pugixml"
cmake_web "$(unpack pugixml)" "$root/obj/pugixml" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF

echo "web-deps: SDL2"
cmake_web "$(unpack libsdl2)" "$root/obj/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON

echo "web-deps: SDL2_mixer"
cmake_web "$(unpack libsdl2-mixer)" "$root/obj/sdl2-mixer" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

touch "$stamp"
echo "web-deps: ready in $prefix"
