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

# One drawing plane: headless runs and the checker play on the --window screen, and
# every screen shape gives the same lines.
a="$("$BIN" --headless --stage 3 --stroke wave 2>/dev/null | tail -1)"
for w in 360x480 1280x400; do
    b="$("$BIN" --headless --stage 3 --stroke wave --window $w 2>"$DIR/log" | tail -1)"
    grep -q "the bot draws on a $w screen" "$DIR/log" || fail "--window $w not used headless"
    [ "$a" = "$b" ] || fail "--window $w: $b, not $a"
done
diff <("$BIN" --check-levels 1-2 2>/dev/null) <("$BIN" --check-levels 1-2 --window 1280x400 2>/dev/null) >/dev/null ||
    fail "the checker's table differs at 1280x400"

# The bot: a result line last on stdout, the same for the same input.
a="$("$BIN" --headless --data-dir "$DIR/b" --stage 31 --stroke line 2>"$DIR/log1" | tail -1)"
b="$("$BIN" --headless --data-dir "$DIR/b" --stage 31 --stroke line 2>/dev/null | tail -1)"
echo "$a" | grep -Eq '^stage=31 result=(win|fail) reason=(goal|fall|stuck|timeout) time=[0-9]+\.[0-9]{2} coins=[0-9]+$' || fail "result line: $a"
[ "$a" = "$b" ] || fail "two runs differ: $a / $b"
[ "$(grep -c 'CourseView CreateDynamic id ' "$DIR/log1")" -eq 6 ] || fail "six draws expected"
[ ! -f "$DIR/b/prefs.db" ] || [ -z "$(sqlite3 "$DIR/b/prefs.db" "SELECT value FROM prefs WHERE key='PlayerData'")" ] || fail "--stage touched the stored progress"
[ ! -f "$DIR/b/prefs.db" ] || [ -z "$(sqlite3 "$DIR/b/prefs.db" "SELECT value FROM prefs WHERE key='StageResults'")" ] || fail "--stage touched the stored results"

# A win of the stored stage: --show-progress prints the progress record, then the best results.
"$BIN" --headless --data-dir "$DIR/w" --stroke circle >/dev/null 2>&1 || fail "winning run"
out="$("$BIN" --data-dir "$DIR/w" --show-progress)"
[ "$(echo "$out" | sed -n 1p)" = '{"currentStage":2,"numberOfCoins":0}' ] || fail "after a win, line 1: $out"
echo "$out" | sed -n 2p | grep -Eq '^\{"stages":\[\{"stage":1,"stars":[123],"coins":[0-9]+,"time":[0-9]+\.[0-9]+\}\]\}$' \
  || fail "after a win, line 2: $out"
[ "$(echo "$out" | wc -l)" -eq 2 ] || fail "--show-progress printed more than two lines: $out"

# Bad bot input: one line, exit 2.
echo '[[0.1, 0.2], [0.3]]' >"$DIR/bad.json"
for args in "--stroke nope" "--stroke-file $DIR/bad.json" "--stroke-file $DIR/missing.json" "--stage 0 --stroke line"; do
  set +e
  "$BIN" --headless $args >/dev/null 2>"$DIR/err"; rc=$?
  set -e
  [ $rc -eq 2 ] || fail "$args: exit $rc"
  [ "$(wc -l <"$DIR/err")" -eq 1 ] || fail "$args: not one line: $(cat "$DIR/err")"
done

# A recording of a headless run holds sound; a muted one is silent.
"$BIN" --headless --stage 1 --stroke circle --audio-out "$DIR/a.wav" >/dev/null 2>&1 || fail "audio-out run"
rms="$(sox "$DIR/a.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')"
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "recording is silent (RMS $rms)"
"$BIN" --headless --stage 1 --stroke circle --mute --audio-out "$DIR/m.wav" >/dev/null 2>&1 || fail "muted run"
max="$(sox "$DIR/m.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
awk -v m="$max" 'BEGIN { exit !(m < 0.001) }' || fail "muted recording is not silent ($max)"

# Losing focus for 15 s mid-attempt: the same result as without (no game time
# passed), and no burst of the sounds of the paused time on return.
a="$("$BIN" --headless --stage 3 --stroke vline --audio-out "$DIR/f0.wav" 2>/dev/null | tail -1)"
b="$("$BIN" --headless --stage 3 --stroke vline --focus-loss 2:15 --audio-out "$DIR/f1.wav" 2>/dev/null | tail -1)"
[ "$a" = "$b" ] || fail "a focus loss changed the attempt: $a / $b"
p0="$(sox "$DIR/f0.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
p1="$(sox "$DIR/f1.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')"
awk -v a="$p0" -v b="$p1" 'BEGIN { exit !(b <= a + 0.001) }' || fail "louder after a focus loss: peak $p1, without $p0"

# No display: the demo attempt plays on the test record; the stored stage stays.
# It says so in one line; its result line is the only other output.
for i in 1 2; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BIN" --data-dir "$DIR/demo" >"$DIR/demo.out" 2>"$DIR/demo.err" || fail "demo run"
  [ "$(wc -l <"$DIR/demo.err")" -eq 1 ] || fail "the demo said more than one line: $(cat "$DIR/demo.err")"
  grep -q '^stage=1 result=' "$DIR/demo.out" || fail "the demo printed no result line: $(cat "$DIR/demo.out")"
done
out="$("$BIN" --data-dir "$DIR/demo" --show-progress)"
[ "$out" = '{"currentStage":1,"numberOfCoins":0}' ] || fail "the demo moved the progress: $out"

# A missing course template: an error naming it, exit 1.
ASSETS="$(dirname "$BIN")/../../assets"
[ -d "$ASSETS/Resources" ] || ASSETS="$(cd "$(dirname "$0")/../../assets" && pwd)"
cp -r "$ASSETS" "$DIR/assets"
rm "$DIR/assets/Resources/Prefabs/Game/Courses/Manual/Stage5.json"
set +e
"$BIN" --headless --assets "$DIR/assets" --stage 5 --stroke line >/dev/null 2>"$DIR/err"; rc=$?
set -e
[ $rc -eq 1 ] || fail "missing template: exit $rc"
grep -q 'Prefabs/Game/Courses/Manual/Stage5' "$DIR/err" || fail "missing template not named"
# The level check's difficulty measure: a CSV row per stage, a stroke file per won
# stage that the bot then wins with, and the same table on one worker as on two.
"$BIN" --check-levels 1-2 --difficulty 4 --workers 2 --csv "$DIR/d.csv" --save-winners "$DIR/w" >"$DIR/two" 2>/dev/null || fail "difficulty run"
"$BIN" --check-levels 1-2 --difficulty 4 --workers 1 >"$DIR/one" 2>/dev/null || fail "difficulty run on one worker"
cmp -s "$DIR/one" "$DIR/two" || fail "one worker and two disagree"
[ "$(head -1 "$DIR/d.csv")" = "stage,random,line,arc,loop,zigzag,edge,spiral,scribble,fill,named" ] || fail "csv header: $(head -1 "$DIR/d.csv")"
[ "$(wc -l <"$DIR/d.csv")" -eq 3 ] || fail "csv rows"
"$BIN" --headless --stage 2 --stroke-file "$DIR/w/stage2.json" 2>/dev/null | grep -q "result=win" || fail "saved winner does not win"
set +e
"$BIN" --difficulty 5 >/dev/null 2>&1; rc=$?
set -e
[ $rc -eq 2 ] || fail "--difficulty without --check-levels: exit $rc"
# SIGTERM during a windowed bot attempt: the attempt has no result, so no result
# line, and the exit status says the signal (128 + 15).
"$BIN" --offscreen --data-dir "$DIR/d" --stage 1 --stroke line --focus-loss 0.5:3600 >"$DIR/term.out" 2>"$DIR/term.err" &
pid=$!
for _ in $(seq 600); do grep -q "focus lost" "$DIR/term.err" && break; sleep 0.1; done
grep -q "focus lost" "$DIR/term.err" || { kill -9 $pid; fail "the terminated attempt never got under way: $(tail -3 "$DIR/term.err")"; }
kill -TERM $pid
set +e
wait $pid; rc=$?
set -e
[ $rc -eq 143 ] || fail "SIGTERM during an attempt: exit $rc"
[ ! -s "$DIR/term.out" ] || fail "SIGTERM during an attempt printed: $(cat "$DIR/term.out")"
echo "cli ok"
