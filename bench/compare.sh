#!/usr/bin/env bash
# Side-by-side figures of this game and, optionally, another game ("the peer"),
# measured in one run, alternating between the two, under one X server (Xvfb) on
# Mesa's software renderer. Prints a table of medians with ratios ours / peer.
#
#   bench/compare.sh                       # ours only
#   bench/compare.sh --peer "/path/to/game --its --args" [--runs 9] [--seconds 10]
#   bench/compare.sh --cpus 0-2            # the software cores the pixel figures run on
#
# Pixel figures (ours): stage 30 with the bot's circle in a 540x960 and a 1080x1920
# window at the default render scale, Mesa's rasteriser on the --cpus cores only
# (LP_NUM_THREADS and the process pinned to them): frames per second (the window
# holds at most 60), CPU per frame of all threads, wall time per frame p99, and ns
# of CPU per window pixel.
#
# The peer is any windowed program: only what can be seen from outside is measured
# for it (time until its first window is mapped, process CPU, peak memory). Ours is
# measured the same way, and also from inside (--profile): the end of the first frame,
# main-thread CPU per frame, draw calls per frame; and by the benchmarks: stroke to
# body and the headless attempt.
#
# Needs: a Release build (build/ or --build DIR), xvfb-run, xwininfo (x11-utils) and
# GNU time (time). Figures depend on the machine's load: run it on a quiet machine
# and read the ratios rather than the absolutes.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build"
RUNS=9
SECONDS_PLAYED=10
PEER=""
CPUS="0-2"
while [ $# -gt 0 ]; do
  case "$1" in
    --peer) [ -n "${2:-}" ] || { echo "compare.sh: --peer needs the other game's command line" >&2; exit 2; }
            PEER="$2"; shift 2 ;;
    --cpus) CPUS="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --seconds) SECONDS_PLAYED="$2"; shift 2 ;;
    --build) BUILD="$2"; shift 2 ;;
    -h|--help) sed -n '2,26p' "$0"; exit 0 ;;
    *) echo "compare.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

GAME="$BUILD/app/tumbleline"
BENCH="$BUILD/bench/tumble_bench"
for tool in xvfb-run xwininfo; do
  command -v "$tool" >/dev/null || { echo "compare.sh: needs $tool (apt-get install xvfb x11-utils)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "compare.sh: needs GNU time (apt-get install time)" >&2; exit 2; }
[ -x "$GAME" ] || { echo "compare.sh: no game at $GAME: build first (Release)" >&2; exit 2; }

# Inside the X server: this script again, with the work to do.
if [ -z "${COMPARE_INSIDE_X:-}" ]; then
  export COMPARE_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1920x2048x24" "$0" --runs "$RUNS" --seconds "$SECONDS_PLAYED" --build "$BUILD" \
    --cpus "$CPUS" ${PEER:+--peer "$PEER"}
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export ALSOFT_DRIVERS=null          # no sound card: OpenAL's real-time null output
export TUMBLELINE_DATA_DIR="$WORK/data"
WARM_CACHE="$WORK/warm-cache"
# Mesa makes only the last folder of MESA_SHADER_CACHE_DIR: without its parents it
# caches nothing, and every "warm" run would compile its shaders again.
mkdir -p "$WARM_CACHE/ours" "$WARM_CACHE/peer"

now_ns() { date +%s%N; }

# Milliseconds from launch until a new top-level window of the X server is mapped.
window_ms() {  # command...
  local before start t
  before="$(xwininfo -root -children | grep -c '^ *0x' || true)"
  start="$(now_ns)"
  "$@" >/dev/null 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if xwininfo -root -children | grep '^ *0x' | grep -qv '(has no name)' &&
       [ "$(xwininfo -root -children | grep -c '^ *0x' || true)" -gt "$before" ]; then
      t="$(now_ns)"; break
    fi
    sleep 0.002
  done
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  echo $(( (${t:-$(now_ns)} - start) / 1000000 ))
}

# Peak RSS (MB) and CPU seconds per played second of a run cut off after SECONDS_PLAYED.
play_stats() {  # command...
  /usr/bin/time -f "%M %U %S" -o "$WORK/time" timeout -s INT "$SECONDS_PLAYED" "$@" >/dev/null 2>&1 || true
  tail -1 "$WORK/time" | awk -v s="$SECONDS_PLAYED" '{printf "%.1f %.3f\n", $1 / 1024, ($2 + $3) / s}' 
}

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }

declare -A OURS PEERS
add() { eval "$1[\"$2\"]+=\"$3 \""; }

ours_profile() {  # cache-dir: one bot attempt on stage 30 with --profile; prints the profile
  MESA_SHADER_CACHE_DIR="$1" "$GAME" --window 540x960 --stage 30 --stroke circle --profile 2>/dev/null | grep '^profile '
}

# Milliseconds from launch to the end of the first frame (after its buffer swap) of a
# plain start, the one a player gets. Not the bot's --stage run: its first frame is
# the launcher's empty scene, which draws and compiles next to nothing.
ours_first_frame() {  # cache-dir
  local start line first
  start="$(now_ns)"
  line="$(MESA_SHADER_CACHE_DIR="$1" "$GAME" --window 540x960 --frames 2 --profile 2>/dev/null | grep '^profile ')"
  first="$(sed -E 's/.*first_frame_unix_ns=([0-9]+).*/\1/' <<<"$line")"
  echo $(( (first - start) / 1000000 ))
}

# Cores of the pixel figures: the count of the --cpus list.
CORES="$(awk -v list="$CPUS" 'BEGIN {n = split(list, parts, ","); c = 0
  for (i = 1; i <= n; i++) { if (split(parts[i], r, "-") == 2) c += r[2] - r[1] + 1; else c++ } print c}')"
pin() { if command -v taskset >/dev/null; then taskset -c "$CPUS" "$@"; else "$@"; fi; }

# One attempt on stage 30 in a window of SIZE on the pixel cores; prints
# "fps cpu_per_frame_ms wall_p99_ms ns_per_pixel".
pixel_figures() {  # size
  local line w h
  line="$(MESA_SHADER_CACHE_DIR="$WARM_CACHE/ours" LP_NUM_THREADS="$CORES" pin "$GAME" --window "$1" --stage 30 \
          --stroke circle --profile 2>/dev/null | grep '^profile ')"
  w="${1%x*}"; h="${1#*x}"
  awk -v w="$w" -v h="$h" '{for (i = 1; i <= NF; i++) {split($i, kv, "="); v[kv[1]] = kv[2]}}
    END {printf "%s %s %s %.1f\n", v["fps"], v["process_cpu_ms"], v["wall_p99_ms"], v["process_cpu_ms"] * 1e6 / (w * h)}' <<<"$line"
}

# Prime the warm cache once for each program.
MESA_SHADER_CACHE_DIR="$WARM_CACHE/ours" "$GAME" --window 540x960 --frames 30 >/dev/null 2>&1 || true
if [ -n "$PEER" ]; then MESA_SHADER_CACHE_DIR="$WARM_CACHE/peer" timeout 5 $PEER >/dev/null 2>&1 || true; fi

for run in $(seq 1 "$RUNS"); do
  echo "run $run/$RUNS" >&2
  # Ours.
  line="$(ours_profile "$WARM_CACHE/ours")"
  add OURS first_warm "$(ours_first_frame "$WARM_CACHE/ours")"
  add OURS cpu_p50 "$(sed -E 's/.*cpu_p50_ms=([0-9.]+).*/\1/' <<<"$line")"
  add OURS cpu_p99 "$(sed -E 's/.*cpu_p99_ms=([0-9.]+).*/\1/' <<<"$line")"
  add OURS draws "$(sed -E 's/.*draws_mean=([0-9.]+).*/\1/' <<<"$line")"
  # An empty cache folder: Mesa compiles every shader variant the first frame draws.
  rm -rf "$WORK/cold"; add OURS first_cold "$(ours_first_frame "$WORK/cold")"
  add OURS map_warm "$(MESA_SHADER_CACHE_DIR="$WARM_CACHE/ours" window_ms "$GAME" --window 540x960)"
  read -r rss cpu <<<"$(MESA_SHADER_CACHE_DIR="$WARM_CACHE/ours" play_stats "$GAME" --window 540x960)"
  add OURS rss "$rss"; add OURS cpu_per_s "$cpu"
  # The peer, right after.
  if [ -n "$PEER" ]; then
    add PEERS map_warm "$(MESA_SHADER_CACHE_DIR="$WARM_CACHE/peer" window_ms $PEER)"
    rm -rf "$WORK/cold"; add PEERS map_cold "$(MESA_SHADER_CACHE_DIR="$WORK/cold" window_ms $PEER)"
    read -r rss cpu <<<"$(MESA_SHADER_CACHE_DIR="$WARM_CACHE/peer" play_stats $PEER)"
    add PEERS rss "$rss"; add PEERS cpu_per_s "$cpu"
  fi
  rm -rf "$WORK/cold"; add OURS map_cold "$(MESA_SHADER_CACHE_DIR="$WORK/cold" window_ms "$GAME" --window 540x960)"
  for size in 540x960 1080x1920; do
    read -r fps cpu wall nspp <<<"$(pixel_figures "$size")"
    add OURS "fps_$size" "$fps"; add OURS "cpu_$size" "$cpu"; add OURS "wall_$size" "$wall"; add OURS "nspp_$size" "$nspp"
  done
done

# Benchmarks (ours only): stroke to body and the headless attempt.
BENCH_OUT="$WORK/bench.txt"
: >"$BENCH_OUT"  # a build without the benchmarks prints nan for them
if [ -x "$BENCH" ]; then
  "$BENCH" --benchmark_filter='StrokePipeline/fresh/(200|1000)$|HeadlessAttempt' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median' >"$BENCH_OUT" || true
fi
bench_value() {  # name-regex field: time in ms (µs benchmarks converted) or a counter
  local row; row="$(grep -E "$1" "$BENCH_OUT" | head -1)"
  [ -n "$row" ] || { echo nan; return; }
  if [ "$2" = time ]; then awk '{t = $2; if ($3 == "us") t /= 1000; printf "%.3f", t}' <<<"$row"
  else grep -oE "$2=[0-9.]+k?" <<<"$row" | cut -d= -f2 | awk '{v = $1; if (v ~ /k$/) v = substr(v, 1, length(v) - 1) * 1000; printf "%.4g", v}'; fi
}

m() { tr ' ' '\n' <<<"$1" | grep -v '^$' | median; }
row() {  # label ours peer
  local ratio="-"
  if [[ "$3" =~ ^[0-9.]+$ ]] && [[ "$2" =~ ^[0-9.]+$ ]] && awk -v p="$3" 'BEGIN {exit !(p > 0)}'; then
    ratio="$(awk -v o="$2" -v p="$3" 'BEGIN {printf "%.2f", o / p}')"
  fi
  printf '| %-52s | %10s | %10s | %6s |\n' "$1" "$3" "$2" "$ratio"
}

peer() { if [ -n "$PEER" ]; then m "${PEERS[$1]:-}"; else echo "-"; fi; }
echo
echo "Medians of $RUNS runs, alternating; Xvfb, Mesa $(glxinfo -B 2>/dev/null | grep -oE 'llvmpipe[^)]*\)' | head -1 || echo llvmpipe)."
printf '| %-52s | %10s | %10s | %6s |\n' figure peer ours ratio
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..54})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..8})"
row "start to window mapped, warm shader cache (ms)" "$(m "${OURS[map_warm]}")" "$(peer map_warm)"
row "start to window mapped, cold shader cache (ms)" "$(m "${OURS[map_cold]}")" "$(peer map_cold)"
row "start to first frame done, warm (ms, ours)" "$(m "${OURS[first_warm]}")" "-"
row "start to first frame done, cold (ms, ours)" "$(m "${OURS[first_cold]}")" "-"
row "process CPU per second of play (s/s, all threads)" "$(m "${OURS[cpu_per_s]}")" "$(peer cpu_per_s)"
for size in 540x960 1080x1920; do
  row "stage 30 at $size, $CORES cores: frames per second" "$(m "${OURS[fps_$size]}")" "-"
  row "stage 30 at $size: CPU per frame, all threads (ms)" "$(m "${OURS[cpu_$size]}")" "-"
  row "stage 30 at $size: wall per frame p99 (ms)" "$(m "${OURS[wall_$size]}")" "-"
  row "stage 30 at $size: CPU per window pixel (ns)" "$(m "${OURS[nspp_$size]}")" "-"
done
row "main-thread CPU per frame p50 (ms, ours)" "$(m "${OURS[cpu_p50]}")" "-"
row "main-thread CPU per frame p99 (ms, ours)" "$(m "${OURS[cpu_p99]}")" "-"
row "draw calls per frame, stage 30 (ours)" "$(m "${OURS[draws]}")" "-"
row "peak RSS while playing (MB)" "$(m "${OURS[rss]}")" "$(peer rss)"
row "stroke end to body ready, 200 raw points (ms)" "$(bench_value 'fresh/200_median' time)" "-"
row "stroke end to body ready, 1,000 raw points (ms)" "$(bench_value 'fresh/1000_median' time)" "-"
row "headless attempt, stage 30 circle (x real time)" "$(bench_value 'stage30_circle_median' sim_per_wall)" "-"
row "headless attempt, stage 31 triangle (x real time)" "$(bench_value 'stage31_triangle_median' sim_per_wall)" "-"
row "engine cost per simulation second, stage 30" "$(bench_value 'stage30_circle_median' engine_per_sim)" "-"
