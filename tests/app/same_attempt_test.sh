#!/usr/bin/env bash
# Every attempt starts from the same state: the same stroke played five times in
# one process (each attempt started from the result panel's button) and once in
# each of five processes gives ten identical result lines and final pose hashes.
set -euo pipefail
BIN="$1"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

# The result line with the pose hash logged just before it, one line per attempt.
attempts() { "$BIN" --headless --data-dir "$DIR/d$RANDOM" "$@" 2>&1 |
    sed -n 's/.*pose hash \([0-9a-f]*\)$/\1/p; /^stage=/p' | paste -d' ' - -; }

check() {
    local in_one separate
    in_one="$(attempts --attempts 5 "$@")"
    [ "$(echo "$in_one" | wc -l)" -eq 5 ] || fail "$*: expected five attempts, got: $in_one"
    separate="$(for i in 1 2 3 4 5; do attempts "$@"; done)"
    local distinct
    distinct="$(printf '%s\n%s\n' "$in_one" "$separate" | sort -u)"
    [ "$(echo "$distinct" | wc -l)" -eq 1 ] || fail "$*: attempts differ:
$in_one
--- separate processes:
$separate"
    echo "ok $*: $distinct"
}

check --stage 1 --stroke line
check --stage 12 --stroke-file "$SRC/tests/data/reference-strokes/stage12.json"
check --stage 31 --stroke zigzag
# The ended attempt's body lies where the next course's coins are: it must not take them.
check --stage 12 --stroke circle
