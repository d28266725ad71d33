#!/usr/bin/env bash
# Screenshots of course pieces as the player first sees them: each piece alone
# between a start and a goal piece, from the game camera's start position.
#
#   tools/piece_shots.sh OUT_DIR [PIECE ...]      (default: the generated kinds)
#
# PIECE is a name from tools/make_courses.py's VARIANTS (gap, steps, bridge, ...; the
# generated kinds as piece103 ... piece304).
# Needs a built tumbleline (BUILD, default build) and an offscreen GL driver.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:?usage: tools/piece_shots.sh OUT_DIR [PIECE ...]}"
shift
PIECES=("$@")
[ ${#PIECES[@]} -gt 0 ] || PIECES=(piece103 piece201 piece202 piece301 piece302 piece303 piece304)
BIN="${BUILD:-build}/app/tumbleline"
LAB="$(mktemp -d)"
trap 'rm -rf "$LAB"' EXIT
mkdir -p "$OUT"
cp -r assets "$LAB/assets"
tools/make_courses.py --root "$LAB/assets" --lab "$(IFS=,; echo "${PIECES[*]}")"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
for k in "${!PIECES[@]}"; do
    name="${PIECES[$k]}"
    # At 0.2 s the bot is still drawing, so the camera is where the attempt starts.
    "$BIN" --assets "$LAB/assets" --offscreen --mute --stage $((k + 1)) --stroke short \
        --screenshot "$OUT/piece_$name.png" --screenshot-at 0.2 >/dev/null 2>&1
    echo "$OUT/piece_$name.png"
done
