#!/usr/bin/env bash
# A headless session recorded with --record replays to the same state hash, and recording the
# replay gives the same script byte for byte. A recording with one input taken out, or with another
# expected hash, fails.
# usage: run_round_trip.sh FARKLE ASSETS SCRIPT WORK_DIR
set -uo pipefail
farkle=$1 assets=$2 script=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $1"; exit 1; }

"$farkle" --headless --assets "$assets" --store "$work/store.json" --seed 41 --script "$script" \
  --record "$work/first.scn" >/dev/null 2>"$work/first.log" || fail "the session failed: $(tail -n 5 "$work/first.log")"
hash=$(sed -n 's/^expect state_hash == "\([0-9a-f]\{16\}\)"$/\1/p' "$work/first.scn")
[ -n "$hash" ] || fail "the recording does not end with the state hash"
for line in 'touch down 195 470' 'touch move 200 470' 'touch up 200 470' 'back' 'background' 'clock +3600' \
  'foreground' 'ads auto off' 'ads admob willdismiss' 'host isConnected false' 'restart'; do
  grep -qxF -- "$line" "$work/first.scn" || fail "the recording lacks the line \"$line\""
done

"$farkle" --headless --assets "$assets" --script "$work/first.scn" --record "$work/second.scn" \
  >/dev/null 2>"$work/second.log" || fail "the replay did not reach $hash: $(grep 'line ' "$work/second.log")"
cmp -s "$work/first.scn" "$work/second.scn" || { diff "$work/first.scn" "$work/second.scn" | head; fail "the replay's recording differs"; }

# The hash notices a missing tap and a wrong expectation.
awk '/^tap / && !done { done = 1; next } { print }' "$work/first.scn" >"$work/missing_tap.scn"
"$farkle" --headless --assets "$assets" --script "$work/missing_tap.scn" >/dev/null 2>&1 &&
  fail "a replay without its first tap still reached $hash"
sed "s/$hash/0000000000000000/" "$work/first.scn" >"$work/wrong_hash.scn"
"$farkle" --headless --assets "$assets" --script "$work/wrong_hash.scn" >/dev/null 2>&1 &&
  fail "a wrong expected hash passed"
echo "PASS: recorded, replayed to $hash, recorded again identically"
