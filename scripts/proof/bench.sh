#!/usr/bin/env bash
# The benchmark suite: one table, everything measured side by side in one run.
#
#   scripts/proof/bench.sh        (environment: BENCH_BUILD, default build)
#
# - a whole headless series on the virtual clock (wall time, best of 3), and the same series
#   in a window under Xvfb at scale 2, on the virtual clock and on the real clock with "0"
#   held (a key every 20 ms), each against headless in the same run; every series is the
#   same one (ARENA_SEED=BENCH_SEED, default 2002), and the headless and window runs
#   alternate so that a change in the machine's load falls on both;
# - the same series recorded with ARENA_REPLAY: its time, the replay's size, and seeking in
#   it to any game and turn (replay_bench: mean and slowest seek);
# - one turn of real games (game_bench): wall time, and under callgrind its instructions
#   split into bots, rules and drawing;
# - FlushBatch with 300,000 entries, and presenting the whole screen and one turn's changes
#   to a window under Xvfb at scale 1, 2 and 4 (screen_bench);
# - decoding PCX pictures (pcx_bench) against ImageMagick reading the same files;
# - pcxscale against ImageMagick shrinking the same two-colour picture;
# - a seat program's start-up and one move, in the sandbox and without (seat_bench), and a
#   series beside a seat of 64 spinners against one beside a harmless seat;
# - arena-league: the series the adaptive schedule needs against whole rounds, and the
#   league's own share of the run (scripts/proof/league_bench.sh).
# Wall times depend on the machine and its load; instruction counts do not.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${BENCH_BUILD:-$ROOT/build}
source scripts/proof/series.sh
# One series for every run: series differ in length from seed to seed.
export ARENA_SEED=${BENCH_SEED:-2002}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target arena arena-replay pcxscale screen_bench game_bench pcx_bench seat_bench replay_bench game_files hostile beanpicker arena-eval arena-seat-init >/dev/null

now() { date +%s.%N; }
# Seconds of a Google Benchmark result: bench_seconds JSON NAME-PREFIX [counter]
bench_seconds() {
  python3 - "$1" "$2" "${3:-}" <<'PY'
import json, sys
try:
    data = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    print("skipped")
    sys.exit(0)
units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
for b in data["benchmarks"]:
    if b["name"].startswith(sys.argv[2]):
        if sys.argv[3]:
            print(b[sys.argv[3]])
        elif "error_message" in b:
            print("skipped")
        else:
            print(b["real_time"] * units[b["time_unit"]])
        break
else:
    print("skipped")
PY
}
# Per-iteration seconds from ImageMagick's -bench line "Performance[1]: 20i 147.278ips ...".
magick_seconds() { sed -n 's/.*Performance\[1\]: *[0-9]*i *\([0-9.]*\)ips.*/\1/p' | head -n1 | awk '{print 1/$1}'; }
fmt() { awk -v s="$1" 'BEGIN { if (s == "skipped" || s == "") { print "-" } else if (s < 1e-3) { printf "%.1f us", s * 1e6 } else if (s < 1) { printf "%.2f ms", s * 1e3 } else { printf "%.2f s", s } }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || a == "skipped" || b == "skipped" || a == 0) print "-"; else printf "%.2fx", b / a }'; }
rows=()
row() { rows+=("$(printf '%-44s %14s %14s %8s' "$1" "$2" "$3" "$4")"); }

# --- A whole series, headless and in a window --------------------------------------------
# A private X server whose size gives the window scale 2.
xvfb_pid=""
trap 'rm -rf "$WORK"; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
if command -v Xvfb >/dev/null; then
  exec 4>"$WORK/display"
  Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
fi
# Seconds of one series: timed_series [env assignments...]
timed_series() {
  local start status=0
  start=$(now)
  run_series "$BUILD" "$WORK/timed" PULSE_SERVER=unix:/nonexistent "$@" || status=$?
  series_complete "$WORK/timed" || { echo "series failed ($*): $(tail -n 3 "$WORK/timed/err.txt")" >&2; echo skipped; return; }
  awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }'
}
shorter() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "skipped") ? a : (a == "" || b < a) ? b : a }'; }
# "0" held down: a key every 20 ms on standard input, until the program stops reading.
hold_zero() { while printf 0 2>/dev/null; do sleep 0.02; done; }
window=()
[ -s "$WORK/display" ] && window=(ARENA_DISPLAY=window SDL_VIDEODRIVER=x11 DISPLAY=":$(head -n1 "$WORK/display")")
# Best of 3 each, headless and window runs alternating.
best="" t=""
for i in 1 2 3; do
  one=$(timed_series)
  [ "$one" = skipped ] && { echo "series failed"; exit 1; }
  best=$(shorter "$best" "$one")
  if [ ${#window[@]} -gt 0 ]; then t=$(shorter "$t" "$(timed_series "${window[@]}")"); fi
done
row "whole series, 74 games (best of 3)" "$(fmt "$best")" "" ""
if [ ${#window[@]} -gt 0 ]; then
  row "series in a window (Xvfb, 2x), virtual clock" "$(fmt "$t")" "$(fmt "$best")" "$(ratio "$best" "$t")"
  headless=$(SERIES_INPUT=<(hold_zero) timed_series ARENA_CLOCK=real)
  t=$(SERIES_INPUT=<(hold_zero) timed_series ARENA_CLOCK=real "${window[@]}")
  row "series, real clock, \"0\" held: window" "$(fmt "$t")" "$(fmt "$headless")" "$(ratio "$headless" "$t")"
fi

# --- One turn ---------------------------------------------------------------------------
# The same series recorded with ARENA_REPLAY: its cost, the file's size, and seeking in it.
t=$(timed_series ARENA_REPLAY="$WORK/series.arp")
row "series recorded (ARENA_REPLAY)" "$(fmt "$t")" "$(fmt "$best")" "$(ratio "$best" "$t")"
if [ -s "$WORK/series.arp" ]; then
  row "  replay file of 74 games" "$(stat -c %s "$WORK/series.arp") bytes" "" ""
  "$BUILD/replay_bench" "$WORK/series.arp" --benchmark_out="$WORK/replay.json" --benchmark_out_format=json >/dev/null 2>&1
  for b in SeekAnyGameAndTurn SeekWithinPlayedGame; do
    worst=$(bench_seconds "$WORK/replay.json" "$b" worst_ms)
    row "  replay seek: $b (mean, worst)" "$(fmt "$(bench_seconds "$WORK/replay.json" "$b")")" \
      "$(fmt "$(awk -v w="$worst" 'BEGIN { if (w == "skipped") print w; else print w / 1000 }')")" ""
  done
fi

(cd "$WORK" && "$BUILD/game_bench" --benchmark_out="$WORK/game.json" --benchmark_out_format=json >/dev/null 2>&1)
turn=$(bench_seconds "$WORK/game.json" PlayWholeGames turn)
row "one turn, wall time (game_bench)" "$(fmt "$turn")" "" ""
if command -v valgrind >/dev/null; then
  (cd "$WORK" && valgrind --tool=callgrind --callgrind-out-file="$WORK/game.callgrind" "$BUILD/game_bench" \
     >/dev/null 2>"$WORK/callgrind.txt")
  while IFS=$'\t' read -r part instructions share; do
    wall=$(awk -v t="$turn" -v s="$share" 'BEGIN { print t * s / 100 }')
    row "  $part: instructions per turn" "$instructions" "$(fmt "$wall")" "${share}%"
  done < <(python3 scripts/proof/callgrind_split.py "$WORK/game.callgrind" 2500)
fi

# --- Screen -----------------------------------------------------------------------------
"$BUILD/screen_bench" --benchmark_filter=FlushBatchFull --benchmark_out="$WORK/flush.json" --benchmark_out_format=json >/dev/null 2>&1
row "FlushBatch, 300,000 entries" "$(fmt "$(bench_seconds "$WORK/flush.json" FlushBatchFull)")" "" ""
if command -v xvfb-run >/dev/null; then
  SDL_VIDEODRIVER=x11 ARENA_DISPLAY=window xvfb-run -a -s "-screen 0 2600x2000x24" "$BUILD/screen_bench" \
    --benchmark_filter=Present --benchmark_out="$WORK/present.json" --benchmark_out_format=json >/dev/null 2>&1 || true
  for scale in 1 2 4; do
    row "window present at ${scale}x: whole screen (Xvfb)" "$(fmt "$(bench_seconds "$WORK/present.json" "PresentFullScreen/$scale")")" "" ""
    row "window present at ${scale}x: one turn's changes" "$(fmt "$(bench_seconds "$WORK/present.json" "PresentTurn/$scale")")" "" ""
  done
fi

# --- Seat programs: the sandbox against none ----------------------------------------------
# The C example started until its name arrives and ended, and one move, each measured with
# and without the sandbox in one run; the ratio is the sandbox's cost.
"$BUILD/seat_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$WORK/seat.json" --benchmark_out_format=json >/dev/null 2>&1 || true
for measure in StartAndEnd Move; do
  plain=$(bench_seconds "$WORK/seat.json" "$measure/sandboxed:0/real_time_median")
  boxed=$(bench_seconds "$WORK/seat.json" "$measure/sandboxed:1/real_time_median")
  row "seat program, $measure: sandboxed / not" "$(fmt "$boxed")" "$(fmt "$plain")" "$(ratio "$plain" "$boxed")"
done

# --- A seat that spins: 64 busy processes, each in a session of its own, in seat 1 --------
# A whole series with the C example in seat 3, against the same series with a harmless seat
# 1. The seat's control group holds the spinners to one core, so the others still play.
seat_series() {
  local start
  start=$(now)
  "$BUILD/arena-eval" --series 1 --seed "$ARENA_SEED" --jobs 1 --move-ms 20000 --start-ms 60000 \
    --seat 1="$BUILD/tests/hostile $1" --seat 3="$BUILD/examples/beanpicker" >/dev/null 2>&1 || { echo skipped; return; }
  awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }'
}
calm=$(seat_series none)
spun=$(seat_series spinners)
row "series beside 64 spinners / harmless seat" "$(fmt "$spun")" "$(fmt "$calm")" "$(ratio "$calm" "$spun")"

# --- PCX decoding against ImageMagick -----------------------------------------------------
python3 scripts/proof/make_two_colour_pcx.py "$WORK/big.pcx" 2560 1920
pictures=("$BUILD/game/pcx/background.pcx" "$BUILD/game/pcx/stena.pcx" "$WORK/big.pcx")
"$BUILD/pcx_bench" "${pictures[@]}" --benchmark_out="$WORK/pcx.json" --benchmark_out_format=json >/dev/null 2>&1
for p in "${pictures[@]}"; do
  ours=$(bench_seconds "$WORK/pcx.json" "$p")
  theirs=$(convert -limit thread 1 "$p" -bench 20 null: 2>&1 | magick_seconds)
  size=$(identify -format '%wx%h' "$p" 2>/dev/null || echo '?')
  row "decode $(basename "$p") ($size)" "$(fmt "$ours")" "$(fmt "$theirs")" "$(ratio "$ours" "$theirs")"
done

# --- pcxscale against ImageMagick ----------------------------------------------------------
runs=5
start=$(now)
for i in $(seq $runs); do "$BUILD/pcxscale" --size 4 -o "$WORK/small.pcx" "$WORK/big.pcx"; done
ours=$(awk -v a="$start" -v b="$(now)" -v n=$runs 'BEGIN { print (b - a) / n }')
start=$(now)
for i in $(seq $runs); do convert -limit thread 1 "$WORK/big.pcx" -filter box -resize 25% "$WORK/small-im.pcx"; done
theirs=$(awk -v a="$start" -v b="$(now)" -v n=$runs 'BEGIN { print (b - a) / n }')
row "shrink big.pcx by 4, whole program" "$(fmt "$ours")" "$(fmt "$theirs")" "$(ratio "$ours" "$theirs")"

printf '%-44s %14s %14s %8s\n' "measure" "arena" "ImageMagick" "ratio"
printf '%-44s %14s %14s %8s\n' "" "" "(or: wall)" "(share)"
printf '%s\n' "${rows[@]}"
echo "ratio: ImageMagick's time over arena's (above 1: arena is faster); for the window series,"
echo "the window's time over headless (below 1.2: the window adds less than a fifth)."
echo "instruction rows: callgrind counts per turn; their wall time is the turn's wall time split by share."

# --- arena-eval: series per second on 1 and 2 workers ------------------------------------
# The same seeded series both times; every series is a separate process, so with J cores
# free J workers come close to J times the series per second of one. The processor time
# per series shows whether the workers got their cores: on a busy machine the wall-time
# scaling falls short while the processor time per series stays the same.
cmake --build "$BUILD" -j"$(nproc)" --target arena-eval >/dev/null
eval_series=${BENCH_EVAL_SERIES:-4}
eval_measure() {
  python3 - "$BUILD/arena-eval" "$eval_series" "$1" "$WORK/eval-$1.txt" <<'PY'
import resource, subprocess, sys, time
program, series, jobs, out = sys.argv[1:5]
start = time.monotonic()
with open(out, "w") as f:
    status = subprocess.call([program, "--series", series, "--seed", "1", "--jobs", jobs], stdout=f, stderr=subprocess.STDOUT)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
if status != 0:
    sys.exit("arena-eval failed: " + open(out).read()[-300:])
print(int(series) / wall, (usage.ru_utime + usage.ru_stime) / int(series))
PY
}
read -r eval_one eval_one_cpu < <(eval_measure 1)
read -r eval_two eval_two_cpu < <(eval_measure 2)
echo
printf '%-44s %14s %14s %8s\n' "arena-eval, $eval_series series of 74 games" "series/s" "cpu s/series" "scaling"
printf '%-44s %14.3f %14.2f %8s\n' "  1 worker" "$eval_one" "$eval_one_cpu" "1.00x"
printf '%-44s %14.3f %14.2f %8s\n' "  2 workers" "$eval_two" "$eval_two_cpu" "$(awk -v a="$eval_one" -v b="$eval_two" 'BEGIN { printf "%.2fx", b / a }')"
echo "scaling: series per second of 2 workers over 1 (at most 2.00x with 2 free cores; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))."

# arena-league: adaptive line-ups against whole rounds on a league of known strength, and
# the share of the league's own work (a few minutes of real series).
echo
scripts/proof/league_bench.sh "${LEAGUE_GAMES:-10}"
