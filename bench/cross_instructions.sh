#!/usr/bin/env bash
# Instructions per seeded bot game on each processor, and the size of each stripped libfarkle.so.
# x86-64 counts with callgrind (the release build and the libc++ build); arm64 and armv7 count the
# guest instructions under qemu-user with a small plugin (bench/qemu/insn_count.c): emulated time
# says nothing about a phone, instructions do. A game's count is what --autoplay 5 adds over
# --autoplay 1, divided by 4 (start-up left out); the first game's whole run is shown beside it.
# usage: bench/cross_instructions.sh [SEED]   (builds nothing: run scripts/play.sh and scripts/cross.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-1}
assets=build/debug/assets
work=build/cross-bench
mkdir -p "$work"
cc -O2 -shared -fPIC -o "$work/libinsn_count.so" bench/qemu/insn_count.c

# count BUILD GAMES: the instructions of one headless run of GAMES games.
count() {
  local build=$1 games=$2 program=build/$1/farkle
  local run=("$program" --headless --assets "$assets" --store "$work/$build-$games.store" --seed "$seed"
             --autoplay "$games")
  rm -f "$work/$build-$games.store"
  case $build in
    arm64) qemu-aarch64 -plugin "$work/libinsn_count.so" -d plugin "${run[@]}" 2>&1 >/dev/null |
             sed -n 's/^guest instructions: //p' ;;
    armv7) qemu-arm -plugin "$work/libinsn_count.so" -d plugin "${run[@]}" 2>&1 >/dev/null |
             sed -n 's/^guest instructions: //p' ;;
    *) valgrind --tool=callgrind --callgrind-out-file=/dev/null "${run[@]}" 2>&1 >/dev/null |
         sed -n 's/.*Collected : //p' ;;
  esac
}

printf '%-8s %16s %16s %14s\n' build "first run" "per game" "libfarkle.so"
for build in release libcxx arm64 armv7; do
  if [ ! -x "build/$build/farkle" ]; then
    printf '%-8s %s\n' "$build" "(not built)"
    continue
  fi
  one=$(count "$build" 1)
  five=$(count "$build" 5)
  strip=strip
  [ "$build" = arm64 ] && strip=aarch64-linux-gnu-strip
  [ "$build" = armv7 ] && strip=arm-linux-gnueabihf-strip
  size=-
  if [ -f "build/$build/android/libfarkle.so" ]; then
    "$strip" -o "$work/libfarkle-$build.so" "build/$build/android/libfarkle.so"
    size=$(stat -c %s "$work/libfarkle-$build.so")
  fi
  printf '%-8s %16s %16s %14s\n' "$build" "$one" "$(((five - one) / 4))" "$size"
done
