#!/usr/bin/env bash
# Screenshots of the same moments drawn by two builds, side by side with their
# difference, to check that a rendering change keeps the look:
#
#   tools/look_pairs.sh BEFORE_BUILD [AFTER_BUILD] [OUT_DIR]
#
# BEFORE_BUILD / AFTER_BUILD are build folders (default after: build); each game
# draws with its own build's assets. Stages 1, 8 and 30 are shot 2 and 5 game seconds
# after the stroke (the bot's circle, 540x960, offscreen); OUT_DIR (default
# AFTER_BUILD/test-output/look) gets stageN-Ts-pair.png (before | after | difference
# x8) and the figures of tools/image_diff.py for each pair.
set -euo pipefail
cd "$(dirname "$0")/.."
BEFORE="${1:?usage: tools/look_pairs.sh BEFORE_BUILD [AFTER_BUILD] [OUT_DIR]}"
AFTER="${2:-build}"
OUT="${3:-$AFTER/test-output/look}"
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
shoot() {  # build name stage
  "$1/app/tumbleline" --offscreen --mute --window 540x960 --data-dir "$WORK/$2-$3" --stage "$3" --stroke circle \
    --screenshot "$WORK/$2-$3-2.png" --screenshot-at 2 --screenshot "$WORK/$2-$3-5.png" --screenshot-at 5 >/dev/null 2>&1
}
for stage in 1 8 30; do
  shoot "$BEFORE" before "$stage" &
  shoot "$AFTER" after "$stage" &
done
wait
for stage in 1 8 30; do
  for t in 2 5; do
    printf 'stage %-2s at %s s: ' "$stage" "$t"
    tools/image_diff.py "$WORK/before-$stage-$t.png" "$WORK/after-$stage-$t.png" --pair "$OUT/stage$stage-${t}s-pair.png"
  done
done | tee "$OUT/figures.txt"
echo "pairs in $OUT"
