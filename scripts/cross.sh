#!/usr/bin/env bash
# The phone's processors and C++ library: builds the arm64-v8a and armeabi-v7a configurations with
# Debian's cross compilers and an x86-64 one with clang and libc++, runs their tests (the ARM
# programs under qemu-user) and checks that seeded games end in the x86-64 state hashes there.
# usage: scripts/cross.sh [--ci]
#   (none)  everything: every build target, every test that needs no window, no JVM and no
#           screenshot reference, and 1,000 seeded games on each build
#   --ci    the part the README's test command runs: only the targets these tests need, the
#           portability tests (decimal texts, seeded draws, JSON and store numbers, state hash,
#           recorder, countdown texts), the JNI library's tests, and 20 seeded games a build
#           (docs/cross.md says why that catches what the full run does)
# The x86-64 reference is the debug build (build/debug; its art pack is also the cross builds').
# FARKLE_CROSS_JOBS: build and test jobs (default: the cores, at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=full
case "${1:-}" in
  "") ;;
  --ci) mode=ci ;;
  *) echo "usage: scripts/cross.sh [--ci]" >&2; exit 2 ;;
esac
jobs=${FARKLE_CROSS_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
TIMEFORMAT="    (%R s wall, %U s user + %S s system CPU)"

scripts/install-deps.sh

# The test scripts start the ARM programs directly: the kernel hands them to qemu through binfmt.
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
for emulator in qemu-aarch64 qemu-arm; do
  if ! grep -qx enabled "/proc/sys/fs/binfmt_misc/$emulator" 2>/dev/null; then
    "${sudo_cmd[@]}" update-binfmts --enable "$emulator"
  fi
done

echo "== x86-64 reference (debug)"
time {
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j"$jobs" --target farkle farkle_assets >/dev/null
}

# CI: the portability tests, the JNI library's and the scenarios. The full run: every headless test
# (the engine and game tests hold the portability tests too, so not those a second time). Never
# here, by label: the window and screenshot tests (no SDL, llvmpipe under emulation) and the JVM
# tests (no ARM JVM); by name the one-build determinism test (the games below compare every build
# with x86-64 instead).
never_labels='screenshot|window|jvm'
never='^replay\.determinism$'
full_never='^portability\.'
# CI builds no configuration server and plays no recorded session: the scenarios that need them
# are the full run's.
ci_never='^(server_scenario|replay)\.'
# llvmpipe's code generator draws nothing under qemu-arm (softpipe draws there, as on x86-64), so
# the tests that read back drawn pixels run on x86-64 and arm64 only.
armv7_never='^(EngineOnGles2|Gles2RendererTest|SmallPageTest|TextureRelease)\.|^AndroidGameTest\.AGlContextGivesGles2'
ci_targets=(farkle farkle_portability_tests farkle_android_tests farkle_android)

# build PRESET: configures and builds one configuration, its output in build/PRESET/cross-build.log.
build() {
  local preset=$1 preset_jobs=$2 targets=()
  mkdir -p "build/$preset"
  {
    cmake --preset "$preset"
    if [ "$mode" = ci ]; then
      targets=("${ci_targets[@]}")
      # libc++ keeps its hash maps in another order (the atlas once packed by it): its build, native,
      # also runs the drawing tests.
      [ "$preset" = libcxx ] && targets+=(farkle_gl_tests)
      cmake --build --preset "$preset" -j"$preset_jobs" --target "${targets[@]}"
    else
      cmake --build --preset "$preset" -j"$preset_jobs"
    fi
  } >"build/$preset/cross-build.log" 2>&1
}

# With six jobs or more the three build side by side, a third of the jobs each: one alone cannot
# keep many cores busy. With fewer they build one after another (three compilers on two cores took
# 44 s longer than one at a time).
presets=(arm64 armv7 libcxx)
echo "== ${presets[*]}: build"
failed=()
time {
  if [ "$jobs" -ge 6 ]; then
    pids=()
    for preset in "${presets[@]}"; do
      build "$preset" $((jobs / 3)) &
      pids+=($!)
    done
    for i in "${!presets[@]}"; do
      wait "${pids[$i]}" || failed+=("${presets[$i]}")
    done
  else
    for preset in "${presets[@]}"; do
      build "$preset" "$jobs" || failed+=("$preset")
    done
  fi
}
for preset in "${failed[@]}"; do
  tail -n 40 "build/$preset/cross-build.log"
  echo "FAIL: the $preset build; the whole output is in build/$preset/cross-build.log"
done
[ ${#failed[@]} -eq 0 ] || exit 1

for preset in "${presets[@]}"; do
  echo "== $preset: tests"
  exclude=$never
  [ "$preset" = armv7 ] && exclude="$exclude|$armv7_never"
  if [ "$mode" = ci ]; then
    select=(-L '^(unit|scenario)$')
    exclude="$exclude|$ci_never|_NOT_BUILT\$"
  else
    select=(-LE "$never_labels")
    exclude="$exclude|$full_never"
  fi
  log="build/$preset/cross-tests.log"
  if ! time ctest --preset "$preset" -j"$jobs" "${select[@]}" -E "$exclude" >"$log" 2>&1; then
    sed -n '/tests passed/,$p' "$log"
    echo "FAIL: $preset tests; the whole output is in $log"
    exit 1
  fi
  grep 'tests passed' "$log"
done

games=1000
[ "$mode" = ci ] && games=20
echo "== $games seeded games on every build against x86-64"
time FARKLE_CROSS_JOBS=$jobs tests/replay/run_cross_determinism.sh build/debug/assets build/cross-determinism "$games" \
  build/debug/farkle build/arm64/farkle build/armv7/farkle build/libcxx/farkle
