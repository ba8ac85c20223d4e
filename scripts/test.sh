#!/usr/bin/env bash
# Builds what the tests need, each configuration once, then runs every test through CTest.
#   scripts/test.sh                 everything (what CI runs)
#   scripts/test.sh CTEST_OPTION... the same builds, then ctest with these options (-L unit, -R NAME)
# The suite runs on the sanitizer (debug) build; the release program is the one the README's play
# command builds (its test opens it in a window, and the determinism test plays the same games on
# both build types); the fuzz targets are clang's. A further configuration adds its build step here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

# step COMMAND...: runs it, then says how long it took.
step() {
  local started=$SECONDS
  echo "== $*" >&2
  "$@"
  echo "== $* took $((SECONDS - started)) s" >&2
}

cmake --preset debug >/dev/null
step cmake --build --preset debug -j"$jobs"
# The release program takes the sanitizer build's art pack (the same bytes) rather than making it again.
cmake --preset release -DFARKLE_HOST_ASSET_DIR="$PWD/build/debug/assets" >/dev/null
step cmake --build --preset play -j"$jobs"
step scripts/fuzz.sh build
step ctest --preset debug -j"$jobs" "$@"

# The phone's processors and C++ library: the portability and JNI library tests on arm64 and armv7
# under qemu and with libc++, and 20 seeded games on each against x86-64 (scripts/cross.sh without
# --ci runs every headless test there and 1,000 games). A run of part of the suite (options given)
# leaves them out.
if [ $# -eq 0 ]; then
  step env FARKLE_CROSS_JOBS="$jobs" scripts/cross.sh --ci
fi
