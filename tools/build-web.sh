#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (index.html, varnholt.js, .wasm, .data):
# tools/setup-web.sh first (the packages, and the libraries once into the user's cache).
#   BUILD_WEB=build-web JOBS=N tools/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BUILD_WEB:-build-web}
jobs=${JOBS:-$(nproc)}
prefix=$(bash tools/setup-web.sh | tail -1)
# Another prefix (new library versions or flags): the libraries found before are forgotten.
if [ "$(cat "$out/prefix.txt" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$out/CMakeCache.txt"
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcmake's way, but with the node on the PATH as it is: emcmake would give it an option node 20
# refuses (the sound generator runs under it at build time).
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_WEB_PREFIX="$prefix" \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCH=OFF >"$out.configure.log" 2>&1 ||
  { cat "$out.configure.log" >&2; exit 1; }
rm -f "$out.configure.log"
echo "$prefix" >"$out/prefix.txt"
cmake --build "$out" -j "$jobs"
echo "The page is in $out/site/ (make serve-web serves it)"
