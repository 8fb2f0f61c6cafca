#!/usr/bin/env bash
# Sets up the browser build: installs the Debian packages it needs (emscripten, and Chromium for its
# test), then builds the libraries the game links (SDL2 with its ttf, image and mixer libraries,
# FreeType, Box2D, SQLite, FriBidi) for WebAssembly from Debian's own source packages into a static
# prefix. The sources come through a private APT configuration that adds the deb-src lines of the
# same archive; the system's APT set-up is left as it is.
#
# The prefix is kept in ${XDG_CACHE_HOME:-~/.cache}/varnholt-web/, named by the source packages'
# versions, the compiler's version, the flags and this script, so a second run on the same machine
# skips the build and any change rebuilds it. The prefix's path is the last line printed.
#   tools/setup-web.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}

pkgs=(emscripten dpkg-dev cmake ninja-build pkg-config tcl python3 gzip brotli chromium
  fonts-noto-core fonts-comfortaa)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

# Debian's emscripten runs its JavaScript tools with the node on the PATH, which may be another
# than Debian's (without Debian's node modules, acorn among them, on its search path).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/varnholt-web
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial"
# The archive the system installs from, as source lines.
{
  echo "deb-src http://deb.debian.org/debian bookworm main"
  echo "deb-src http://deb.debian.org/debian bookworm-updates main"
  echo "deb-src http://deb.debian.org/debian-security bookworm-security main"
} >"$cache/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt" -o "Dir::Cache::archives=$cache/apt/archives"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
sources=(libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype box2d sqlite3 fribidi)
# A day-old source index is good enough: each version named below is checked against it.
if [ -z "$(find "$cache/apt/lists" -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
fi
versions=""
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "setup-web: no source package $s in the archive" >&2; exit 1; }
  versions+="$s=$v "
done

cflags="-O2"
key=$( {
  echo "$versions"
  emcc --version | head -1
  echo "$cflags"
  cat "$0"
} | sha256sum | cut -c1-16)
prefix=$cache/prefix-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "Building the browser libraries into $prefix (once per set of versions and flags)" >&2
# A run that stopped part way goes on from the last library it finished.
work=$cache/work-$key
mkdir -p "$work/src" "$prefix"
if [ ! -f "$work/sources.done" ]; then
  rm -rf "$work/src" && mkdir -p "$work/src"
  (cd "$work/src" && apt-get "${apt_opts[@]}" source -qq "${sources[@]}" >&2)
  touch "$work/sources.done"
fi
srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

export CFLAGS="$cflags" CXXFLAGS="$cflags"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
cm() {  # cm NAME SOURCE-DIR [CMAKE ARGS...]: configure, build and install one CMake project.
  local name=$1 src=$2
  shift 2
  [ -f "$work/$name.done" ] && return 0
  echo "  $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { echo "setup-web: building $name failed; its log: $work/$name.log" >&2; tail -30 "$work/$name.log" >&2; exit 1; }
  touch "$work/$name.done"
}

cm sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cm freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cm sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON
cm sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
# The game defines Box2D's timer and its broad phase's pair callback itself (platform/Physics.cpp),
# which a shared library takes from the program; in this static link the library's own must go.
# The timer's members are the POSIX ones, which the header gives Linux and macOS by name.
b2=$(srcdir box2d)
if [ ! -f "$work/box2d.done" ]; then
  sed -i 's/#elif defined(__linux__) || defined (__APPLE__)$/#elif defined(__linux__) || defined (__APPLE__) || defined(__EMSCRIPTEN__)/' \
    "$b2/include/box2d/b2_timer.h"
  echo "// b2Timer is defined by the game (platform/Physics.cpp)." >"$b2/src/common/b2_timer.cpp"
  perl -0pi -e 's/\nbool b2BroadPhase::QueryCallback\(int32 proxyId\)\n\{.*?\n\}\n/\n/s' \
    "$b2/src/collision/b2_broad_phase.cpp"
  grep -q "__EMSCRIPTEN__" "$b2/include/box2d/b2_timer.h" && ! grep -q "b2BroadPhase::QueryCallback" \
    "$b2/src/collision/b2_broad_phase.cpp" || { echo "setup-web: Box2D's sources are not as expected" >&2; exit 1; }
fi
cm box2d "$b2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: its own build makes the single-file source (with the host's compiler and tclsh), which is
# then compiled for the browser. One thread, no loadable extensions.
sq=$(srcdir sqlite3)
[ -f "$work/sqlite.done" ] || {
echo "  sqlite" >&2
{
  mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite" &&
    CFLAGS= CXXFLAGS= "$sq/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null &&
    emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs libsqlite3.a sqlite3.o && mkdir -p "$prefix/include" "$prefix/lib" &&
    cp sqlite3.h sqlite3ext.h "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
  cp libsqlite3.a "$prefix/lib/"
} >"$work/sqlite.log" 2>&1 || { echo "setup-web: building sqlite failed; its log: $work/sqlite.log" >&2; exit 1; }
touch "$work/sqlite.done"
}
cd "$work"

# FriBidi: its library compiled as it ships, with the tables it carries pre-generated.
echo "  fribidi" >&2
fb=$(srcdir fribidi)
fbver=${versions##*fribidi=}
fbver=${fbver%%-*}
fbver=${fbver%% *}
{
  mkdir -p "$work/build-fribidi" "$prefix/include/fribidi" "$prefix/lib/pkgconfig" &&
    IFS=. read -r maj min mic <<<"$fbver" &&
    sed -e "s/@configure_input@/made by tools\/setup-web.sh/; s/@PACKAGE@/fribidi/" \
      -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
      -e "s/@PACKAGE_NAME@/fribidi/; s/@PACKAGE_BUGREPORT@/none/; s/@FRIBIDI_VERSION@/$fbver/" \
      -e "s/@FRIBIDI_MAJOR_VERSION@/$maj/; s/@FRIBIDI_MINOR_VERSION@/$min/; s/@FRIBIDI_MICRO_VERSION@/$mic/" \
      -e "s/@FRIBIDI_INTERFACE_VERSION@/4/; s/@SIZEOF_INT@/4/" \
      "$fb/lib/fribidi-config.h.in" >"$work/build-fribidi/fribidi-config.h" &&
    printf '#define %s 1\n' HAVE_STRING_H HAVE_STDLIB_H HAVE_MEMORY_H HAVE_STRINGS_H HAVE_MEMSET HAVE_MEMMOVE \
      HAVE_STRDUP HAVE_STRINGIZE HAVE_STDINT_H HAVE_INTTYPES_H STDC_HEADERS \
      >"$work/build-fribidi/config.h" &&
    for c in "$fb"/lib/*.c; do
      emcc $cflags -DHAVE_CONFIG_H -DFRIBIDI_LIB_STATIC -I"$work/build-fribidi" -I"$fb/lib" \
        -c "$c" -o "$work/build-fribidi/$(basename "$c" .c).o" || exit 1
    done &&
    emar rcs "$prefix/lib/libfribidi.a" "$work"/build-fribidi/*.o &&
    cp "$fb"/lib/fribidi*.h "$work/build-fribidi/fribidi-config.h" "$prefix/include/fribidi/" &&
    cat >"$prefix/lib/pkgconfig/fribidi.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: fribidi
Description: Unicode Bidirectional Algorithm Library
Version: $fbver
Libs: -L\${libdir} -lfribidi
Cflags: -I\${includedir}/fribidi -DFRIBIDI_LIB_STATIC
EOF
} >"$work/fribidi.log" 2>&1 || { echo "setup-web: building fribidi failed; its log: $work/fribidi.log" >&2; exit 1; }

echo "$versions" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
