#!/usr/bin/env bash
# arena-league on a league of twelve entrants of known strength: the four compiled bots,
# the two example programs (C and Python) and six copies of the C example that play a fixed
# share of their moves at random (tests/league/noisy.c). The same league runs twice to the
# same confidence, in whole rounds and with the adaptive schedule:
#
#   scripts/proof/league_bench.sh [GAMES]     (environment: BENCH_BUILD, LEAGUE_SEED)
#
# It prints the series each needed, whether each found the expected top three, and the share
# of the run the league's own work took (scheduling, rating, journal). The top three: in
# series of 10 games Zentrax, Bystry Vorn and Biflak are well ahead of the rest; the two
# example programs play one algorithm and tie for fourth, so no schedule can separate a top
# four there (the simulated league of tests/league/ measures K = 4). LEAGUE_OUT=DIR keeps
# both runs' output, JSON and chart there.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${BENCH_BUILD:-$ROOT/build}
GAMES=${1:-10}
SEED=${LEAGUE_SEED:-1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target arena-league noisy beanpicker arena-seat-init >/dev/null

picker=$BUILD/examples/beanpicker
{
  echo "Zentrax = @zentrax"
  echo "Bystry Vorn = @bystry-vorn"
  echo "Brambloq = @brambloq"
  echo "Biflak = @biflak"
  echo "C picker = $picker"
  echo "Python picker = python3 $ROOT/examples/python/bot.py"
  for share in 30 45 60 75 90 100; do echo "Random $share % = $BUILD/tests/noisy $share $picker"; done
} > "$WORK/entrants.txt"
K=3
expected="Biflak,Bystry Vorn,Zentrax"

run() { # run NAME [OPTION...]
  local name=$1
  shift
  "$BUILD/arena-league" "$WORK/entrants.txt" --until-confident $K --seed "$SEED" --games "$GAMES" --max-series 3000 \
    --move-ms 2000 --start-ms 30000 --journal "$WORK/$name.journal" --json "$WORK/$name.json" --plot "$WORK/$name.svg" \
    "$@" > "$WORK/$name.txt"
  if [ -n "${LEAGUE_OUT:-}" ]; then mkdir -p "$LEAGUE_OUT" && cp "$WORK/$name".* "$WORK/entrants.txt" "$LEAGUE_OUT/"; fi
}
run rounds --uniform
run adaptive

summary() {
  python3 - "$WORK/$1.json" "$expected" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
top = sorted(r["name"] for r in d["leaderboard"][:len(sys.argv[2].split(","))])
found = ",".join(top) == sys.argv[2]
share = 100 * d["league_seconds"] / d["seconds"] if d["seconds"] > 0 else 0
print(d["series"], "yes" if d["confident"] else "no", "yes" if found else "no: " + ",".join(top), "%.3f" % share,
      "%.0f" % d["seconds"])
PY
}
read -r rs rc rf rshare rsec <<<"$(summary rounds)"
read -r as ac af ashare asec <<<"$(summary adaptive)"
printf '%-44s %10s %10s %12s %14s %8s\n' "arena-league, 12 entrants, $GAMES games a series" "series" "separated" "right top $K" "league's share" "seconds"
printf '%-44s %10s %10s %12s %13s%% %8s\n' "  whole rounds (--uniform)" "$rs" "$rc" "$rf" "$rshare" "$rsec"
printf '%-44s %10s %10s %12s %13s%% %8s\n' "  adaptive (--until-confident)" "$as" "$ac" "$af" "$ashare" "$asec"
echo "adaptive over rounds: $(awk -v a="$as" -v r="$rs" 'BEGIN { printf "%.0f %%", 100 * a / r }') of the series (seed $SEED)."
echo "league's share: scheduling, rating and journal over the whole run's wall time."
echo "The adaptive league's leaderboard:"
sed -n '/^rank/,/^The top/p' "$WORK/adaptive.txt" | head -n 14
