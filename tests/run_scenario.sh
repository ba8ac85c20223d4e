#!/usr/bin/env bash
# Runs one scenario script on a fresh store. A line "#! args: ..." in the script adds options
# (e.g. "#! args: --size 2048x1536 --seed 3"); a line "#! store: FILE" starts from a copy of a
# prepared store file in tests/data.
set -euo pipefail
farkle=$1 script=$2 assets=$3 stores=$4
name=$(basename "$script" .scn)
mkdir -p "$stores"
store="$stores/$name.store"
rm -f "$store" "$store".*
args=$(sed -n 's/^#! args: //p' "$script" | head -n 1)
prepared=$(sed -n 's/^#! store: //p' "$script" | head -n 1)
if [ -n "$prepared" ]; then cp "$(dirname "$script")/../data/$prepared" "$store"; fi
# shellcheck disable=SC2086
exec "$farkle" --headless --store "$store" --assets "$assets" --seed 1 $args --script "$script"
