#!/usr/bin/env bash
# Runs the Java host's activity under Robolectric with libfarkle.so loaded: the Java host and the test
# compiled against Robolectric's class path (asked of Maven, offline, from what scripts/install-deps.sh
# resolved into ~/.m2), then JUnit. Robolectric is told to stay offline and finds its instrumented
# framework jars in ~/.m2 too. Fails (never skips) when something is missing.
# Usage: run_robolectric_test.sh JAVAC JAVA LIBRARY_DIR JAVA_HOST_DIR TEST_DIR WORK [ASAN_RUNTIME ASAN_OPTIONS]
set -euo pipefail

javac_bin=$1 java_bin=$2 library_dir=$3 java_host=$4 tests=$5 work=$6
asan_runtime=${7:-} asan_options=${8:-}
repository="$HOME/.m2/repository"
# Robolectric 4.14.1 runs SDK 34 and reads the app package with the newest SDK it knows, 35.
instrumented=(14-robolectric-10818077-i7 15-robolectric-12650502-i7)

fail() {
  echo "FAILED: $* (scripts/install-deps.sh fetches what this test needs)" >&2
  exit 1
}
command -v mvn >/dev/null || fail "mvn is missing"
for tool in "$javac_bin" "$java_bin"; do [ -x "$tool" ] || fail "java and javac are needed"; done

rm -rf "$work"
mkdir -p "$work/classes" "$work/jars" "$work/sdk"
mvn -o -q -B -f "$tests/pom.xml" dependency:build-classpath -Dmdep.outputFile="$work/classpath.txt" \
  >"$work/mvn.log" 2>&1 || { cat "$work/mvn.log"; fail "Robolectric is not in $repository"; }
# Two of the libraries come as Android archives: their classes.jar is what the JVM loads.
classpath=()
IFS=: read -r -a entries <"$work/classpath.txt" || true  # the file ends without a newline
for entry in "${entries[@]}"; do
  if [[ "$entry" == *.aar ]]; then
    jar="$work/jars/$(basename "$entry" .aar).jar"
    unzip -q -p "$entry" classes.jar >"$jar"
    classpath+=("$jar")
  else
    classpath+=("$entry")
  fi
done
for version in "${instrumented[@]}"; do
  jar="$repository/org/robolectric/android-all-instrumented/$version/android-all-instrumented-$version.jar"
  [ -f "$jar" ] || fail "no $jar"
  ln -s "$jar" "$work/sdk/"
done
# The framework's plain classes on the class path too: JUnit reads the test's annotations there.
framework="$repository/org/robolectric/android-all/14-robolectric-10818077/android-all-14-robolectric-10818077.jar"
[ -f "$framework" ] || fail "no $framework"
classpath+=("$framework")
joined=$(IFS=:; echo "${classpath[*]}")

"$javac_bin" -encoding UTF-8 -nowarn -d "$work/classes" -cp "$joined" \
  $(find "$java_host" -name '*.java') "$tests/FarkleActivityTest.java"

environment=(LC_ALL=C.UTF-8)
if [ -n "$asan_runtime" ]; then
  environment+=(LD_PRELOAD="$asan_runtime" ASAN_OPTIONS="$asan_options")
fi
env "${environment[@]}" "$java_bin" -Xmx1g -Djava.library.path="$library_dir" -Drobolectric.offline=true \
  -Drobolectric.enabledSdks=34 -Drobolectric.dependency.dir="$work/sdk" -cp "$work/classes:$joined" \
  org.junit.runner.JUnitCore com.vorlaxi.game.FarkleActivityTest
