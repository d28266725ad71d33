#!/usr/bin/env bash
# Bad input at the command line: every usage error is one line that names the
# flag and the refused value, and exits 2; a run whose scene cannot be built
# says so and exits 1.
set -euo pipefail
BIN="$1"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

mkfifo "$DIR/fifo"
mkdir "$DIR/empty"
touch "$DIR/file"
head -c 1100000 /dev/zero | tr '\0' ' ' >"$DIR/big.json"
echo '[[1e400, 0.5], [0.5, 0.5]]' >"$DIR/overflow.json"
echo '[[1e300, 0.5], [0.5, 0.5]]' >"$DIR/beyond-float.json"
echo '[[0, 0], [0.5, 0.5]]' >"$DIR/corner.json"
echo '[[2, 2], [3, 3], [2, 3]]' >"$DIR/outside.json"

# flag|value|extra arguments. Every case must exit 2 at once (a FIFO must not block).
while IFS='|' read -r flag value extra; do
  [ -n "$flag" ] || continue
  set +e
  # shellcheck disable=SC2086
  timeout 20 "$BIN" --headless --data-dir "$DIR/d" $extra "$flag" "$value" >/dev/null 2>"$DIR/err"
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "$flag $value: exit $rc ($(cat "$DIR/err"))"
  [ "$(wc -l <"$DIR/err")" -eq 1 ] || fail "$flag $value: not one line: $(cat "$DIR/err")"
  grep -qF -- "$flag \"$value\"" "$DIR/err" || fail "$flag $value: flag and value not named: $(cat "$DIR/err")"
  grep -q "it takes" "$DIR/err" || fail "$flag $value: no accepted range: $(cat "$DIR/err")"
done <<CASES
--screenshot-at|inf|--offscreen --screenshot $DIR/s.png
--screenshot-at|nan|--offscreen --screenshot $DIR/s.png
--screenshot-at|121|--offscreen --screenshot $DIR/s.png
--stage|2147483647|--stroke line
--stage|0|--stroke line
--stage|+5|--stroke line
--stage| 5|--stroke line
--seed|+1|
--window|+540x+960|
--window|540x+960|
--check-levels|+1-3|
--workers|+2|--check-levels 1-1
--attempts|1000001|--stroke line
--frames|-1|
--seed|0|
--window|0x960|
--check-levels|9-3|
--assets|$DIR/missing|
--assets|$DIR/file|
--assets|$DIR/empty|
--audio-out|$DIR/missing/a.wav|--frames 1
--audio-out|$DIR|--frames 1
--log-file|$DIR/missing/a.log|--frames 1
--stroke-file|/dev/zero|
--stroke-file|$DIR/fifo|
--stroke-file|$DIR|
--stroke-file|$DIR/big.json|
--stroke-file|$DIR/overflow.json|
--stroke-file|$DIR/beyond-float.json|
--stroke-file|$DIR/corner.json|
--stroke-file|$DIR/outside.json|
--stroke|nope|
CASES
[ ! -e "$DIR/missing" ] || fail "a refused output path was created"
grep -q "too large to read" <("$BIN" --headless --stroke-file "$DIR/overflow.json" 2>&1 || true) ||
  fail "a number beyond a double is not reported as too large"

# A body material that cannot be loaded: no body can be made, so the run says so and exits 1.
ASSETS="$(cd "$(dirname "$0")/../../assets" && pwd)"
cp -r "$ASSETS" "$DIR/assets"
echo '{"shader": 5}' >"$DIR/assets/Resources/Materials/Body.json"
set +e
"$BIN" --headless --data-dir "$DIR/d" --assets "$DIR/assets" --stage 1 --stroke circle >"$DIR/out" 2>"$DIR/err"; rc=$?
set -e
[ $rc -eq 1 ] || fail "broken body material: exit $rc, printed $(cat "$DIR/out")"
grep -q "Prefabs/Game/ModelView" "$DIR/err" || fail "broken body material: the body's template is not named"

# An empty generated piece: the generated stages cannot be built, which the run and
# the level checker both say (naming the piece), exiting 1.
cp -r "$ASSETS" "$DIR/assets-empty-piece"
: >"$DIR/assets-empty-piece/Resources/Prefabs/Game/Courses/Dynamic/CourseView_0.json"
set +e
"$BIN" --headless --data-dir "$DIR/d" --assets "$DIR/assets-empty-piece" --stage 31 --stroke line >"$DIR/out" 2>"$DIR/err"; rc=$?
set -e
[ $rc -eq 1 ] || fail "empty generated piece: exit $rc, printed $(cat "$DIR/out")"
grep -q "course could not be built.*CourseView_0" "$DIR/err" || fail "empty generated piece: not named: $(tail -3 "$DIR/err")"
[ ! -s "$DIR/out" ] || fail "empty generated piece: a result line was printed: $(cat "$DIR/out")"
set +e
"$BIN" --headless --data-dir "$DIR/d" --assets "$DIR/assets-empty-piece" --check-levels 30-31 --workers 2 >"$DIR/out" 2>"$DIR/err"; rc=$?
set -e
[ $rc -eq 1 ] || fail "empty generated piece, level check: exit $rc"
grep -q "^stage 31: .*course could not be built.*CourseView_0" "$DIR/out" ||
  fail "empty generated piece, level check: stage 31 and the piece not named: $(cat "$DIR/out")"
grep -q "^stage 30:" "$DIR/out" && fail "empty generated piece, level check: the hand-made stage 30 was reported too"
echo "bad input ok"
