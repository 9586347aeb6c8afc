#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need. Safe to run again:
# it only calls apt when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libminizip-dev libpugixml-dev libstb-dev fonts-dejavu-core
  librsvg2-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-mixer-dev libx11-dev xvfb xdotool x11-utils imagemagick
  libsfml-dev
  espeak-ng lame sox
  default-jdk-headless aapt zipalign android-framework-res
  emscripten chromium dpkg-dev python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A JDK that is already there (any vendor) is enough for the JNI tests.
if command -v javac >/dev/null 2>&1; then
  missing=("${missing[@]/default-jdk-headless/}")
fi
# The web tests and the asset generator (its drawing sets come from npm) need node and npm;
# a Node.js that is already there (with its npm) is enough.
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
missing=($(printf '%s\n' "${missing[@]}" | sed '/^$/d'))

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
