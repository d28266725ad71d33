#!/usr/bin/env bash
# Stored progress that cannot be used as it is: a hand-edited row is kept aside
# (nothing lost) with a warning; a data folder that cannot be written still plays
# and shows the stored stage.
set -euo pipefail
BIN="$1"
DIR="$(mktemp -d)"
trap 'chmod -R u+w "$DIR" 2>/dev/null; rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }
FRESH='{"currentStage":1,"numberOfCoins":0}'

# A record stored as a BLOB: kept aside byte for byte under PlayerData.unreadable-<time>.
"$BIN" --headless --frames 1 --data-dir "$DIR/d" >/dev/null 2>&1
sqlite3 "$DIR/d/prefs.db" "UPDATE prefs SET value = X'7B0A' WHERE key = 'PlayerData'"
"$BIN" --headless --frames 1 --data-dir "$DIR/d" >/dev/null 2>"$DIR/err" || fail "run with a BLOB record exited non-zero"
grep -q 'cannot be read (it is not stored as text); kept it as "PlayerData.unreadable-' "$DIR/err" ||
  fail "no warning naming where the record went: $(cat "$DIR/err")"
aside="$(sqlite3 "$DIR/d/prefs.db" "SELECT typeof(value) || ':' || hex(value) FROM prefs WHERE key LIKE 'PlayerData.unreadable-%'")"
[ "$aside" = "blob:7B0A" ] || fail "the BLOB was not kept exactly: $aside"
[ "$("$BIN" --data-dir "$DIR/d" --show-progress)" = "$FRESH" ] || fail "no fresh record after the BLOB"
[ "$(sqlite3 "$DIR/d/prefs.db" "PRAGMA integrity_check")" = "ok" ] || fail "integrity"

# A data folder the player cannot write, holding stage 9. Root writes anywhere, so
# as root the game runs as "nobody" (when the binary is reachable for that user).
AS_PLAYER=()
if [ "$(id -u)" -eq 0 ]; then
  AS_PLAYER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! command -v setpriv >/dev/null || ! "${AS_PLAYER[@]}" test -x "$BIN"; then
    echo "skipping the read-only folder: running as root and $BIN is not reachable for an unprivileged user"
    echo "stored progress ok"
    exit 0
  fi
fi
mkdir "$DIR/ro"
chmod 755 "$DIR"
"$BIN" --headless --frames 1 --data-dir "$DIR/ro/d" >/dev/null 2>&1
sqlite3 "$DIR/ro/d/prefs.db" "UPDATE prefs SET value = '{\"currentStage\":9,\"numberOfCoins\":0}' WHERE key = 'PlayerData'"
chmod 444 "$DIR/ro/d/prefs.db"
chmod 555 "$DIR/ro/d"
out="$("${AS_PLAYER[@]}" "$BIN" --data-dir "$DIR/ro/d" --show-progress 2>"$DIR/err")"
[ "$out" = '{"currentStage":9,"numberOfCoins":0}' ] || fail "read-only folder: --show-progress printed \"$out\" ($(cat "$DIR/err"))"
line="$("${AS_PLAYER[@]}" "$BIN" --headless --data-dir "$DIR/ro/d" --stroke line 2>"$DIR/err" | tail -1)"
case "$line" in stage=9\ *) ;; *) fail "read-only folder: played \"$line\", not stage 9" ;; esac
[ "$(grep -c "progress cannot be saved" "$DIR/err")" -eq 1 ] || fail "read-only folder: not warned once: $(cat "$DIR/err")"
set +e
"${AS_PLAYER[@]}" "$BIN" --data-dir "$DIR/ro/d" --reset-progress 2>"$DIR/err"; rc=$?
set -e
[ $rc -eq 1 ] && grep -q "cannot be erased" "$DIR/err" || fail "read-only folder: --reset-progress claimed success (exit $rc)"
[ ! -e "$DIR/ro/d/prefs.db-wal" ] || fail "read-only folder: a log file appeared"
[ "$(sqlite3 "$DIR/ro/d/prefs.db" "SELECT value FROM prefs WHERE key = 'PlayerData'")" = '{"currentStage":9,"numberOfCoins":0}' ] ||
  fail "read-only folder: the stored record changed"
echo "stored progress ok"
