#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libpng-dev libfreetype-dev libfontconfig-dev libexpat1-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev fonts-comfortaa fonts-roboto-unhinted fonts-dejavu-core
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool openssl ca-certificates
  openjdk-17-jdk-headless
  # The cross builds (scripts/cross.sh): arm64 and armhf compilers, qemu-user with its binfmt entries,
  # clang's libc++ with googletest's sources to build against it, valgrind for the instruction counts.
  crossbuild-essential-arm64 crossbuild-essential-armhf qemu-user qemu-user-binfmt binfmt-support
  libc++-dev libc++abi-dev googletest valgrind
)
# What the cross builds link, for each of Debian's ARM architectures (multiarch). No SDL: they make
# the headless program, the tests and libfarkle.so. The GL and EGL runtime lets the programs start.
cross_architectures=(arm64 armhf)
cross_libraries=(
  libpng-dev libfreetype-dev libexpat1-dev libfontconfig-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libcairo2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)
for arch in "${cross_architectures[@]}"; do
  for p in "${cross_libraries[@]}"; do packages+=("$p:$arch"); done
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
for arch in "${cross_architectures[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
done
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq || true
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
