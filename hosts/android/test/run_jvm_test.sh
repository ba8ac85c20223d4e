#!/usr/bin/env bash
# Compiles one variant of the test host with the test driver and runs it on the desktop JVM with
# libfarkle.so loaded. Fails (never skips) when javac or java is missing.
# Usage: run_jvm_test.sh JAVAC JAVA VARIANT TEST_ROOT LIBRARY_DIR ASSET_DIR JAVA_HOST_DIR [ASAN_RUNTIME ASAN_OPTIONS]
set -euo pipefail

javac_bin=$1 java_bin=$2 variant=$3 root=$4 library_dir=$5 assets=$6 java_host=$7
asan_runtime=${8:-} asan_options=${9:-}

for tool in "$javac_bin" "$java_bin"; do
  if [ -z "$tool" ] || [ ! -x "$tool" ]; then
    echo "FAILED: java and javac are needed for this test (install openjdk-17-jdk-headless:" \
         "scripts/install-deps.sh), then configure again" >&2
    exit 1
  fi
done

classes=$root/$variant/classes
work=$root/$variant/work
log=$root/$variant/library.log
rm -rf "$classes" "$work"
mkdir -p "$classes" "$work"
# The Java host's plain-Java bridge (AdNetworks) comes along: the test host routes the ad plug-in
# through it, as the activity does.
"$javac_bin" -encoding UTF-8 -d "$classes" -Xlint:all -Werror "$root/HostLibraryTest.java" \
  $(find "$root/$variant/src" -name '*.java') "$java_host/com/vorlaxi/game/AdNetworks.java"

# Java spells file names in the locale's encoding: UTF-8, whatever the caller's locale.
environment=(LC_ALL=C.UTF-8)
if [ -n "$asan_runtime" ]; then
  environment+=(LD_PRELOAD="$asan_runtime" ASAN_OPTIONS="$asan_options")
fi
status=0
env "${environment[@]}" "$java_bin" -Xmx256m -Djava.library.path="$library_dir" -cp "$classes" \
  HostLibraryTest "$variant" "$assets" "$work" "$log" 2>"$log" || status=$?
if [ "$status" -ne 0 ]; then
  echo "---- the library's log ($log) ----"
  cat "$log"
fi
exit "$status"
