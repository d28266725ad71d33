#!/usr/bin/env bash
# A shared run ends the same in the browser build: the desktop game's codes for
# the thirty reference strokes, played by the browser build's headless game in
# node, give the desktop's result lines and final pose hashes; the node game's own
# code for a stroke is the desktop's.
#
# Usage: share_code_node_test.sh NATIVE_EXECUTABLE NODE_PROGRAM.js
set -euo pipefail
NATIVE="$1"
NODE_PROGRAM="$2"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
if [ ! -f "$NODE_PROGRAM" ]; then
    if [ "${TUMBLE_SKIP_WEB:-0}" = 1 ]; then
        echo "skipped: TUMBLE_SKIP_WEB=1 and no $NODE_PROGRAM"
        exit 77
    fi
    echo "FAIL: $NODE_PROGRAM is missing: build the browser build first (./test.sh does)" >&2
    exit 1
fi
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }
# "<pose hash> <result line>" of a run whose log is on standard error.
summary() { sed -n 's/.*pose hash \([0-9a-f]*\)$/\1/p; /^stage=/p' | paste -d' ' - -; }

for stage in $(seq 1 30); do
    "$NATIVE" --headless --data-dir "$DIR/n$stage" --stage "$stage" --print-code \
        --stroke-file "$SRC/tests/data/reference-strokes/stage$stage.json" >"$DIR/native$stage" 2>"$DIR/native$stage.err"
    head -1 "$DIR/native$stage" >"$DIR/code$stage"
done
# Node starts slowly: a few at a time.
seq 1 30 | xargs -P 4 -I{} sh -c 'node "$0" --play "$(cat "$1/code{}")" --headless --data-dir "$1/w{}" \
    >"$1/node{}" 2>&1' "$NODE_PROGRAM" "$DIR"
for stage in $(seq 1 30); do
    want="$( (tail -1 "$DIR/native$stage"; cat "$DIR/native$stage.err") | sed -n 's/.*pose hash \([0-9a-f]*\)$/\1/p; /^stage=/p' | sort | paste -sd' ')"
    got="$(sed -n 's/.*pose hash \([0-9a-f]*\)$/\1/p; /^stage=/p' "$DIR/node$stage" | sort | paste -sd' ')"
    [ "$got" = "$want" ] || fail "stage $stage: node '$got', desktop '$want'"
done
node "$NODE_PROGRAM" --headless --data-dir "$DIR/own" --stage 12 --print-code \
    --stroke-file "$SRC/tests/data/reference-strokes/stage12.json" >"$DIR/own" 2>/dev/null
[ "$(head -1 "$DIR/own")" = "$(cat "$DIR/code12")" ] || fail "node's code for stage 12 differs from the desktop's"
[ "$(tail -1 "$DIR/own")" = "$(tail -1 "$DIR/native12")" ] || fail "node's stage 12 result differs"
echo "ok: 30 shared runs end alike in node; stage 12: $(tail -1 "$DIR/own")"
