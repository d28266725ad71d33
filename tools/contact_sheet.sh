#!/usr/bin/env bash
# A contact sheet of stages for judging layouts at a glance: one row per stage,
# from the game camera's start position and at a few moments of a reference
# attempt (the stage's stroke in tests/data/reference-strokes, else a circle).
#
#   tools/contact_sheet.sh 1-30 sheet.png [SECONDS ...]     (default moments: 2.5 5 7.5)
#
# Needs a built tumbleline (BUILD, default build), ImageMagick and an offscreen GL
# driver; JOBS attempts are shot at once (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
RANGE="${1:?usage: tools/contact_sheet.sh FIRST-LAST OUT.png [SECONDS ...]}"
OUT="${2:?usage: tools/contact_sheet.sh FIRST-LAST OUT.png [SECONDS ...]}"
shift 2
MOMENTS=("$@")
[ ${#MOMENTS[@]} -gt 0 ] || MOMENTS=(2.5 5 7.5)
FIRST="${RANGE%-*}"
LAST="${RANGE#*-}"
BIN="${BUILD:-build}/app/tumbleline"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS="${LP_NUM_THREADS:-2}" BIN WORK

shoot() {
    local stage="$1"; shift
    local stroke=(--stroke circle)
    local file="tests/data/reference-strokes/stage$stage.json"
    [ -f "$file" ] && stroke=(--stroke-file "$file")
    # 0.2 s: the camera still at its start, before the stroke is finished.
    local shots=(--screenshot "$WORK/$stage-0.png" --screenshot-at 0.2)
    local k=1
    for s in "$@"; do shots+=(--screenshot "$WORK/$stage-$k.png" --screenshot-at "$s"); k=$((k + 1)); done
    "$BIN" --offscreen --mute --window 270x480 --stage "$stage" "${stroke[@]}" "${shots[@]}" >"$WORK/$stage.result" 2>/dev/null || true
}
export -f shoot
seq "$FIRST" "$LAST" | xargs -P "${JOBS:-4}" -I{} bash -c 'shoot "$@"' _ {} "${MOMENTS[@]}"

rows=()
for stage in $(seq "$FIRST" "$LAST"); do
    tiles=()
    for k in $(seq 0 ${#MOMENTS[@]}); do
        tile="$WORK/$stage-$k.png"
        [ -f "$tile" ] || convert -size 270x480 xc:gray30 "$tile"
        tiles+=("$tile")
    done
    result="$(tail -1 "$WORK/$stage.result" 2>/dev/null | sed 's/ time=.*//')"
    montage "${tiles[@]}" -tile x1 -geometry +4+4 -background '#202020' "$WORK/row-$stage.png"
    convert "$WORK/row-$stage.png" -gravity north -background '#202020' -fill white -pointsize 20 \
        -splice 0x30 -annotate +0+4 "stage $stage   ${result:-no result}" "$WORK/row-$stage.png"
    rows+=("$WORK/row-$stage.png")
done
convert "${rows[@]}" -append "$OUT"
echo "$OUT"
