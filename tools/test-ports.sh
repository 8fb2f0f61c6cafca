#!/usr/bin/env bash
# The suite on the phone's toolchain, in two builds beside the native one:
#   build-clang/   clang with libc++ (GoogleTest built against libc++ from Debian's googletest
#                  sources first, into build-clang/googletest/), with -Werror like every build;
#   build-arm64/   Debian's ARM64 cross toolchain; the tests, the sound generator and the game run
#                  under qemu-aarch64 (cmake/aarch64-linux-gnu.cmake), as CMake's
#                  CMAKE_CROSSCOMPILING_EMULATOR.
# then the same seeded scripted match on the native (build/), clang and ARM64 games, whose traces
# must agree (tools/compare-match.sh).
#   PORTS_STAGES   which of "clang arm64 match" to run (default all three)
#   JOBS           parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
stages=${PORTS_STAGES:-clang arm64 match}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

stage() { echo "== ports: $* ($(date -u +%H:%M:%S))"; }
has() { [[ " $stages " == *" $1 "* ]]; }

if has clang; then
  stage "GoogleTest against libc++"
  gtest=build-clang/googletest
  if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
      -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" >/dev/null
    cmake --build "$gtest/build" -j "$jobs"
    cmake --install "$gtest/build" >/dev/null
  fi
  stage "clang with libc++: build-clang/"
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
    -DGTest_DIR="$PWD/$gtest/install/lib/cmake/GTest" -DVARNHOLT_BENCH=OFF >/dev/null
  cmake --build build-clang -j "$jobs"
  (cd build-clang && ctest --output-on-failure -j "$jobs")
fi

if has arm64; then
  stage "ARM64 under qemu-user: build-arm64/"
  cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DVARNHOLT_BENCH=OFF >/dev/null
  # A note that a parameter is passed differently from another compiler version's build is a
  # fault of the code that triggers it (a type whose layout rule changed): the stage fails on it.
  cmake --build build-arm64 -j "$jobs" 2>&1 | tee build-arm64/build.log
  if grep -n "note: parameter passing for argument" build-arm64/build.log; then
    echo "ports: the ARM64 build notes a change of parameter passing (above)" >&2
    exit 1
  fi
  (cd build-arm64 && ctest --output-on-failure -j "$jobs")
fi

if has match; then
  stage "one seeded match on every build"
  if [ ! -x build/varnholt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs" --target varnholt
  fi
  builds=(build)
  for b in build-clang build-arm64; do [ -x "$b/varnholt" ] && builds+=("$b"); done
  bash tools/compare-match.sh "${builds[@]}"
fi
stage "done"
