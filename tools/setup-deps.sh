#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Only installs what is missing.
#   --ports   also what `make test-ports` needs: clang's libc++ and, for the ARM64 cross-build run
#             under qemu-user, Debian's cross toolchain and the :arm64 libraries (the arm64
#             architecture is added to dpkg first).
set -euo pipefail
ports=0
[ "${1:-}" = "--ports" ] && ports=1
pkgs=(build-essential cmake ninja-build pkg-config clang-format
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libfribidi-dev libcurl4-openssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
  fonts-noto-core fonts-comfortaa xvfb xauth xdg-utils)
if [ $ports -eq 1 ]; then
  pkgs+=(libc++-dev libc++abi-dev crossbuild-essential-arm64 qemu-user)
  # The same libraries for ARM64. The amd64 side has jack1 (libjack-dev), so the ARM64 side names
  # it too; left to choose, apt would take jack2's and remove the amd64 one.
  for p in libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libfribidi-dev \
    libcurl4-openssl-dev libsqlite3-dev libgtest-dev libjack-dev libjack0; do
    pkgs+=("$p:arm64")
  done
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
added=0
if [ $ports -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  $sudo dpkg --add-architecture arm64
  added=1
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $added -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y --no-install-recommends "${missing[@]}"
