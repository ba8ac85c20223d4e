#!/usr/bin/env bash
# Compiles every file of the Java host against the Android framework's classes (android-all, which
# scripts/install-deps.sh fetches into the user's Maven repository), with every lint and no warning
# allowed. The framework jar's own class files name annotations it does not ship
# (UnsupportedAppUsage), so the "classfile" lint, which reports on the jar rather than on our
# sources, is the one left out. Fails (never skips) when javac or the jar is missing.
# Usage: compile_java_host.sh JAVAC ANDROID_ALL_JAR JAVA_HOST_DIR OUTPUT_DIR
set -euo pipefail

javac_bin=$1 android_jar=$2 sources=$3 out=$4
if [ -z "$javac_bin" ] || [ ! -x "$javac_bin" ]; then
  echo "FAILED: javac is needed (install openjdk-17-jdk-headless: scripts/install-deps.sh)" >&2
  exit 1
fi
if [ ! -f "$android_jar" ]; then
  echo "FAILED: the Android framework's classes are not at $android_jar (scripts/install-deps.sh" \
       "fetches them with mvn; or configure with -DFARKLE_ANDROID_ALL_JAR=...)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
"$javac_bin" -encoding UTF-8 -Xlint:all,-classfile -Werror -d "$out" -cp "$android_jar" \
  $(find "$sources" -name '*.java')
echo "compiled $(find "$out" -name '*.class' | wc -l) classes of the Java host against $(basename "$android_jar")"
