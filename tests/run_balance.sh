#!/usr/bin/env bash
# The balance report for GAMES games a row: 24 rows (modes 2 and 3, levels 1-4, three stakes each),
# each with all its games, rates within their intervals, the CSV and a PNG plot beside it.
set -euo pipefail
farkle=$1 assets=$2 work=$3 games=$4
rm -rf "$work" && mkdir -p "$work"
TMPDIR="$work" "$farkle" --headless --assets "$assets" --seed 3 --balance "$games" --balance-csv "$work/balance.csv" \
  >"$work/table.md" 2>"$work/log.txt"
cat "$work/table.md"
[ "$(grep -c '^| [23] |' "$work/table.md")" -eq 24 ] || { echo "the table does not have 24 rows" >&2; exit 1; }
[ "$(tail -n +2 "$work/balance.csv" | wc -l)" -eq 24 ] || { echo "the CSV does not have 24 rows" >&2; exit 1; }
# Every row played all its games; the rate lies inside its interval; returns are rate x payout.
awk -F, -v games="$games" 'NR > 1 {
  if ($5 != games) { print "row " NR ": " $5 " games" > "/dev/stderr"; bad = 1 }
  if ($7 < $8 - 1e-9 || $7 > $9 + 1e-9) { print "row " NR ": rate outside its interval" > "/dev/stderr"; bad = 1 }
  payout = ($2 == 1 ? 2.5 : $2 == 2 ? 5 : $2 == 3 ? 10 : 30)
  back = $6 / $5 * payout
  if ($12 - back > 1e-3 || back - $12 > 1e-3) { print "row " NR ": return is not rate x payout" > "/dev/stderr"; bad = 1 }
} END { exit bad }' "$work/balance.csv"
head -c 8 "$work/balance.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || { echo "no PNG plot" >&2; exit 1; }
# No store of a row is left behind.
! compgen -G "$work/farkle-balance-*" >/dev/null
