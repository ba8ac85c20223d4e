#!/usr/bin/env bash
# Coverage-guided fuzzing of the readers of outside input (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; targets in fuzz/).
#
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTION...]   fuzz one target for that long
#   scripts/fuzz.sh all SECONDS [LIBFUZZER OPTION...]      fuzz each target in turn
#   scripts/fuzz.sh build                                  only configure and build the fuzz preset
#
# Builds the fuzz preset (build/fuzz) when needed. A run starts from the target's corpus in the
# repository (fuzz/corpus/TARGET, never written) and from what earlier runs found
# (build/fuzz/runs/TARGET/corpus, where new inputs go); each run's log is in
# build/fuzz/runs/TARGET/logs. Exits 1 when a target crashed, printing where the crashing input was
# saved; reproduce with build/fuzz/fuzz_TARGET FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # cmake --preset reads the presets of the current folder
build=$root/build/fuzz
scratch=
trap 'rm -rf "$scratch"' EXIT

usage() {
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [LIBFUZZER OPTION...] | scripts/fuzz.sh build" >&2
  echo "targets: $(targets | tr '\n' ' ')" >&2
  exit 2
}

targets() {
  for source in "$root"/fuzz/*_fuzzer.cpp; do basename "$source" _fuzzer.cpp; done
}

# Several runs may start at once (ctest -j): one configures and builds, the others wait for it.
build_fuzzers() {
  mkdir -p "$root/build"
  (
    flock 9
    # Ninja configures again by itself when a CMakeLists.txt changes; the preset's own settings
    # only reach the cache through cmake --preset.
    if [ ! -f "$build/build.ninja" ] || [ "$root/CMakePresets.json" -nt "$build/CMakeCache.txt" ]; then
      cmake --preset fuzz >/dev/null
    fi
    cmake --build --preset fuzz
  ) 9>"$root/build/.fuzz-build.lock"
}

scratch_parent() {
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then echo /dev/shm; else echo "${TMPDIR:-/tmp}"; fi
}

# Prints libFuzzer's figures at the end of a run: executions, coverage, features, corpus size.
summary() {
  local log=$1
  local execs cov
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+' "$log" | tail -n 1)
  echo "executions: ${execs:-?}  ${cov:-no coverage line}"
}

run_target() {
  local target=$1 seconds=$2
  shift 2
  local binary=$build/fuzz_$target
  local work=$build/runs/$target
  local corpus=$root/fuzz/corpus/$target
  [ -x "$binary" ] || { echo "fuzz $target: no such target (build/fuzz/fuzz_$target)" >&2; return 2; }
  [ -d "$corpus" ] || { echo "fuzz $target: no seed corpus at fuzz/corpus/$target" >&2; return 2; }
  mkdir -p "$work/corpus" "$work/crashes" "$work/logs"
  # Each run has its own log and start mark, so runs of one target side by side stay apart.
  local run_id
  run_id=$(date +%Y%m%d-%H%M%S)-$$
  local log=$work/logs/$run_id.log
  local started=$work/logs/$run_id.started
  touch "$started"
  echo "fuzz $target: ${seconds} s on fuzz/corpus/$target (log: $log)"
  local status=0
  # The targets write their scratch files (and the store target syncs them) thousands of times a
  # second: a memory file system when there is one, and a folder of this run's own either way.
  scratch=$(mktemp -d "$(scratch_parent)/farkle-fuzz-$target.XXXXXX")
  TMPDIR=$scratch "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$corpus" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"
  local found
  found=$(find "$work/crashes" -type f -newer "$started" | sort)
  rm -f "$started"
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    echo "fuzz $target: FAILED (libFuzzer exited with $status)"
    grep -E 'ERROR: |runtime error: |fuzz check failed: |SUMMARY: ' "$log" | head -n 10 || true
    for input in $found; do echo "fuzz $target: crashing input saved at $input"; done
    echo "fuzz $target: reproduce with $binary INPUT; the whole report is in $log"
    return 1
  fi
  echo "fuzz $target: no crash; $(summary "$log")"
}

[ $# -ge 1 ] || usage
command=$1
shift
if [ "$command" = build ]; then
  [ $# -eq 0 ] || usage
  build_fuzzers
  exit 0
fi
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] || usage
seconds=$1
shift
if [ "$command" = all ]; then
  selected=$(targets)
elif targets | grep -x -- "$command" >/dev/null; then
  selected=$command
else
  usage
fi

build_fuzzers
failed=0
for target in $selected; do
  run_target "$target" "$seconds" "$@" || failed=1
done
exit "$failed"
