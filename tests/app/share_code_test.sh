#!/usr/bin/env bash
# Share codes on the command line: --print-code prints the bot attempt's code and
# --play CODE (or a link) --headless prints the same result line with the same
# final pose; malformed codes are refused in one line with exit code 2.
#
# Usage: share_code_test.sh NATIVE_EXECUTABLE
set -euo pipefail
BIN="$1"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }
pose() { sed -n 's/.*pose hash \([0-9a-f]*\)$/\1/p' "$1"; }

"$BIN" --headless --data-dir "$DIR/d" --stage 12 --stroke-file "$SRC/tests/data/reference-strokes/stage12.json" \
    --print-code >"$DIR/out" 2>"$DIR/err"
[ "$(wc -l <"$DIR/out")" -eq 2 ] || fail "--print-code: expected a code and a result line: $(cat "$DIR/out")"
code="$(head -1 "$DIR/out")"
line="$(tail -1 "$DIR/out")"
echo "$code" | grep -Eq '^[A-Za-z0-9_-]+$' || fail "not a URL-safe code: $code"
echo "$line" | grep -q '^stage=12 result=win ' || fail "the reference stroke of stage 12 should win: $line"
hash="$(pose "$DIR/err")"
[ -n "$hash" ] || fail "no pose hash logged"

for arg in "$code" "https://example.org/tumbleline/#play=$code"; do
    got="$("$BIN" --play "$arg" --headless --data-dir "$DIR/d" 2>"$DIR/err2")"
    [ "$got" = "$line" ] || fail "--play $arg: '$got', the original: '$line'"
    [ "$(pose "$DIR/err2")" = "$hash" ] || fail "--play $arg: another final pose"
done
# Watching does not move the stored progress (a first run stored stage 1) nor
# records a best result of the player's.
progress="$("$BIN" --data-dir "$DIR/d" --show-progress 2>/dev/null)"
[ "$(echo "$progress" | head -1)" = '{"currentStage":1,"numberOfCoins":0}' ] ||
    fail "watching a shared win moved the stored progress: $progress"
[ "$(sqlite3 "$DIR/d/prefs.db" "SELECT count(*) FROM prefs WHERE key='StageResults' AND value LIKE '%\"stage\":12%'")" = 0 ] ||
    fail "watching a shared win recorded the player's best result"
# A replay prints the same code again.
[ "$("$BIN" --play "$code" --headless --print-code --data-dir "$DIR/d" 2>/dev/null | head -1)" = "$code" ] ||
    fail "the replay's own code differs"

# Malformed codes: one line naming --play and the reason, exit 2.
flip="${code:0:10}$( [ "${code:10:1}" = A ] && echo B || echo A )${code:11}"
big="$(head -c 40000 /dev/zero | tr '\0' 'A')"
check_refused() {
    local what="$1" value="$2" reason="$3" rc=0
    "$BIN" --play "$value" --headless --data-dir "$DIR/d" >"$DIR/o" 2>"$DIR/e" || rc=$?
    [ $rc -eq 2 ] || fail "$what: exit $rc, expected 2"
    [ "$(wc -l <"$DIR/e")" -eq 1 ] || fail "$what: the message is not one line: $(cat "$DIR/e")"
    grep -q -- "--play" "$DIR/e" && grep -q -- "$reason" "$DIR/e" || fail "$what: $(cat "$DIR/e")"
    [ ! -s "$DIR/o" ] || fail "$what: printed a result"
}
check_refused "empty" "" "takes a stroke code"
check_refused "a link without a code" "https://example.org/#play=" "stroke code: empty"
check_refused "truncated" "${code:0:${#code}-3}" "truncated"
check_refused "bit flip" "$flip" "bad check value"
check_refused "non-base64" "${code:0:5}!${code:6}" "not URL-safe base64"
check_refused "oversize" "$big" "more than the 32768"
echo "ok: $code -> $line (pose $hash)"
