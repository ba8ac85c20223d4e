#!/usr/bin/env bash
# The optimal bot against the solver, level by level: for both staked modes and the four levels, the
# solver's win chance (farkle --solve) and the optimal bot's measured win rate over GAMES games, with
# the 95 % Wilson interval and whether the chance lies inside it. JOBS levels play at once (the bot
# is one process a level). The throw odds are also checked against SAMPLES sampled throws.
# A level plays from seed SEED + 10 x mode + level (SEED 100 unless given): the same seed replays the
# same games, so a run of 2,000 is the start of a run of 10,000, and a second look at a level needs a
# new SEED to be new evidence.
# usage: scripts/optimal_check.sh GAMES JOBS [SAMPLES [SEED]]     e.g. scripts/optimal_check.sh 10000 4 20000000
set -euo pipefail
games=${1:?usage: scripts/optimal_check.sh GAMES JOBS [SAMPLES [SEED]]} jobs=${2:?usage: scripts/optimal_check.sh GAMES JOBS [SAMPLES [SEED]]}
samples=${3:-3000000}
seed=${4:-100}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release -j4 --target farkle farkle_game_tests >/dev/null
FARKLE_THROW_SAMPLES=$samples "$build/farkle_game_tests" --gtest_filter='ThrowModel.EveryMultisets*' --gtest_brief=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
goals=(0 6000 8000 10000 12000)
play() {  # mode level
    local store="$work/store-$1-$2.json"
    # Chips and powers for every game: the bot earns nothing here, the odds are the table's alone.
    printf '{"isGameLaunchFirstTime":"true","Fist_time_User":"true","Chips_Total":"1000000000","Power_Total":"%d","isSpinEnable":"false"}' \
        $((4 * games + 4)) >"$store"
    "$build/farkle" --headless --assets "$build/assets" --store "$store" --seed $((seed + 10 * $1 + $2)) \
        --autoplay "$games" --autoplay-mode "$1" --autoplay-level "$2" --autoplay-earn off \
        --autoplay-policy optimal 2>/dev/null | tail -n 1 >"$work/bot-$1-$2.json"
}
export -f play
export work games build seed
printf '%s\n' "2 1" "2 2" "2 3" "2 4" "3 1" "3 2" "3 3" "3 4" | xargs -P "$jobs" -L 1 bash -c 'play $0 $1'
echo "| mode | level | goal | solver | optimal bot | games | 95 % interval | agrees |"
echo "|---|---|---|---|---|---|---|---|"
for mode in 2 3; do
    for level in 1 2 3 4; do
        powers=$([ "$mode" = 3 ] && echo --powers || true)
        chance=$("$build/farkle" --solve "${goals[$level]}" $powers | sed -n 's/.*optimal win probability \([0-9.]*\).*/\1/p')
        wins=$(grep -o '"wins":[0-9]*' "$work/bot-$mode-$level.json" | cut -d: -f2)
        played=$(grep -o '"games":[0-9]*' "$work/bot-$mode-$level.json" | cut -d: -f2)
        awk -v m="$mode" -v l="$level" -v g="${goals[$level]}" -v p="$chance" -v w="$wins" -v n="$played" 'BEGIN {
            z = 1.96; r = w / n; d = 1 + z * z / n; c = (r + z * z / (2 * n)) / d
            h = z * sqrt(r * (1 - r) / n + z * z / (4 * n * n)) / d
            lo = c - h < 0 ? 0 : c - h; hi = c + h > 1 ? 1 : c + h
            printf "| %d | %d | %d | %.4f | %.4f | %d | %.4f-%.4f | %s |\n", m, l, g, p, r, n, lo, hi,
                   (p >= lo - 5e-5 && p <= hi + 5e-5) ? "yes" : "NO"
        }'
    done
done
