#!/usr/bin/env bash
# End-to-end checks of the executable: a first run stores a fresh record, the
# stored text is printed exactly, garbage is replaced with a warning, and bad
# flags exit with 2.
set -euo pipefail
BIN="$1"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN" --headless --frames 60 --data-dir "$DIR/d" >/dev/null
out="$("$BIN" --data-dir "$DIR/d" --show-progress)"
[ "$out" = '{"currentStage":1,"numberOfCoins":0}' ] || fail "first run stored: $out"

# The store is plain SQLite that tools can read.
[ "$(sqlite3 "$DIR/d/prefs.db" "SELECT type FROM prefs WHERE key='PlayerData'")" = "string" ] || fail "prefs table"

sqlite3 "$DIR/d/prefs.db" "UPDATE prefs SET value='{oops' WHERE key='PlayerData'"
"$BIN" --headless --frames 10 --data-dir "$DIR/d" >/dev/null 2>"$DIR/err" || fail "garbage run exited non-zero"
grep -q "cannot be read" "$DIR/err" || fail "no warning about the unreadable record"
out="$("$BIN" --data-dir "$DIR/d" --show-progress)"
[ "$out" = '{"currentStage":1,"numberOfCoins":0}' ] || fail "after garbage: $out"

TUMBLELINE_DATA_DIR="$DIR/env" "$BIN" --headless --frames 5 >/dev/null
[ -f "$DIR/env/prefs.db" ] || fail "TUMBLELINE_DATA_DIR not used"

set +e
"$BIN" --frames abc 2>"$DIR/err"; rc=$?
[ $rc -eq 2 ] || fail "bad value exit code $rc"
[ "$(wc -l <"$DIR/err")" -eq 1 ] || fail "bad value message is not one line"
"$BIN" --no-such-flag 2>/dev/null; rc=$?
[ $rc -eq 2 ] || fail "unknown flag exit code $rc"
set -e
"$BIN" --help | grep -q -- "--data-dir" || fail "help"
echo "cli ok"
