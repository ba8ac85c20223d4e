#!/usr/bin/env bash
# Builds the sanitizer (debug) configuration and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j"$(nproc)"

# The phone's processors and C++ library: the unit tests and the scenarios on arm64 and armv7 under
# qemu and with libc++, and 50 seeded games on each against x86-64 (scripts/cross.sh runs all of it).
scripts/cross.sh --ci
