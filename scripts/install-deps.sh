#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libwebp-dev libvorbis-dev libogg-dev libfreetype-dev libfontconfig-dev libexpat1-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev fonts-comfortaa fonts-roboto-unhinted fonts-quicksand fonts-dejavu-core
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool openssl ca-certificates
  openjdk-17-jdk-headless maven
  # The cross builds (scripts/cross.sh): arm64 and armhf compilers, qemu-user with its binfmt entries,
  # clang's libc++ with googletest's sources to build against it, valgrind for the instruction counts.
  crossbuild-essential-arm64 crossbuild-essential-armhf qemu-user qemu-user-binfmt binfmt-support
  libc++-dev libc++abi-dev googletest valgrind
)
# What the cross builds link, for each of Debian's ARM architectures (multiarch). No SDL: they make
# the headless program, the tests and libfarkle.so. The GL and EGL runtime lets the programs start.
cross_architectures=(arm64 armhf)
cross_libraries=(
  libpng-dev libturbojpeg0-dev libwebp-dev libfreetype-dev libexpat1-dev libfontconfig-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libcairo2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)
for arch in "${cross_architectures[@]}"; do
  for p in "${cross_libraries[@]}"; do packages+=("$p:$arch"); done
done

# The Android framework's classes, which the test command compiles the Java host against: fetched
# from Maven Central into the user's Maven repository (~/.m2), never into the project.
fetch_android_framework() {
  local version=14-robolectric-10818077
  local jar="$HOME/.m2/repository/org/robolectric/android-all/$version/android-all-$version.jar"
  [ -f "$jar" ] && return 0
  echo "Fetching org.robolectric:android-all:$version"
  mvn -q -B dependency:get -Dartifact="org.robolectric:android-all:$version" -Dtransitive=false
}

# Robolectric, JUnit and the instrumented framework jars Robolectric runs the activity on (SDK 34,
# and 35, with which it reads the app package).
fetch_robolectric() {
  local here repository="$HOME/.m2/repository/org/robolectric/android-all-instrumented"
  here=$(cd "$(dirname "$0")" && pwd)
  mvn -q -B -f "$here/../hosts/android/test/robolectric/pom.xml" dependency:resolve >/dev/null
  for version in 14-robolectric-10818077-i7 15-robolectric-12650502-i7; do
    [ -f "$repository/$version/android-all-instrumented-$version.jar" ] && continue
    echo "Fetching org.robolectric:android-all-instrumented:$version"
    mvn -q -B dependency:get -Dartifact="org.robolectric:android-all-instrumented:$version" -Dtransitive=false
  done
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  fetch_android_framework
  fetch_robolectric
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
for arch in "${cross_architectures[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
done
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq || true
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fetch_android_framework
fetch_robolectric
