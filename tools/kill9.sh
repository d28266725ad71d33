#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the bot wins stage after
# stage, and checks after every kill that no saved progress was lost:
# - the stored stage is at least one past the last win the bot reported (a win
#   is reported only after its save returned);
# - the best results hold an entry for the last stage the bot reported won;
# - --show-progress prints a readable record, nothing was kept aside as unreadable;
# - sqlite3 finds the database sound (PRAGMA integrity_check).
#
#   tools/kill9.sh [KILLS] [BINARY]     (defaults: 200 kills, build/app/tumbleline)
#
# Prints one line per problem and, at the end, the figure: kills, wins saved, losses.
# Exits 1 when anything was lost. Needs sqlite3.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
KILLS="${1:-200}"
BIN="${2:-$ROOT/build/app/tumbleline}"
LAST_STAGE=60  # the bot plays stages 1 to 60 with a shape that wins each, then starts over
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen
command -v sqlite3 >/dev/null || { echo "kill9.sh: needs the sqlite3 shell" >&2; exit 2; }
[ -x "$BIN" ] || { echo "kill9.sh: no game at $BIN (build it first)" >&2; exit 2; }

DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
DATA="$DIR/data"

# A winning shape per stage, from the level checker's table.
"$BIN" --headless --check-levels "1-$LAST_STAGE" 2>/dev/null >"$DIR/table" || true
declare -A WINNER
read -r -a shapes < <(head -1 "$DIR/table")
while read -r -a row; do
  [[ "${row[0]}" =~ ^[0-9]+$ ]] || continue
  for ((c = 1; c < ${#shapes[@]} - 1; ++c)); do
    if [ "${row[$c]}" = WIN ]; then WINNER[${row[0]}]="${shapes[$c]}"; break; fi
  done
done <"$DIR/table"

stored_stage() {
  "$BIN" --data-dir "$DATA" --show-progress 2>/dev/null | sed -n 's/.*"currentStage":\([0-9]*\).*/\1/p'
}

kills=0 losses=0 wins=0 killedDuringRun=0
for ((i = 1; i <= KILLS; ++i)); do
  before="$(stored_stage)"
  before="${before:-1}"
  if [ "$before" -gt "$LAST_STAGE" ] || [ -z "${WINNER[$before]:-}" ]; then
    "$BIN" --data-dir "$DATA" --reset-progress 2>/dev/null
    before=1
  fi
  : >"$DIR/out"
  "$BIN" --headless --data-dir "$DATA" --stroke "${WINNER[$before]}" --attempts 40 >"$DIR/out" 2>/dev/null &
  pid=$!
  # Start-up, the first attempts and their saves take a few hundred ms; most runs
  # are killed on the way, the others end by themselves.
  sleep "0.$(printf "%03d" $((RANDOM % 600)))"
  kill -9 "$pid" 2>/dev/null || true
  rc=0
  wait "$pid" 2>/dev/null || rc=$?
  kills=$((kills + 1))
  [ "$rc" -eq 137 ] && killedDuringRun=$((killedDuringRun + 1))

  expected="$before"
  lastWin=""
  while read -r line; do
    if [[ "$line" =~ ^stage=([0-9]+)\ result=win ]]; then
      wins=$((wins + 1))
      lastWin="${BASH_REMATCH[1]}"
      [ $((BASH_REMATCH[1] + 1)) -gt "$expected" ] && expected=$((BASH_REMATCH[1] + 1))
    fi
  done <"$DIR/out"

  after="$(stored_stage)"
  problem=""
  if [ -z "$after" ]; then
    problem="no readable record: $("$BIN" --data-dir "$DATA" --show-progress 2>&1 | head -1)"
  elif [ "$after" -lt "$expected" ]; then
    problem="stored stage $after, but a win of stage $((expected - 1)) was reported"
  fi
  results="$("$BIN" --data-dir "$DATA" --show-progress 2>/dev/null | sed -n 2p)"
  if [ -n "$lastWin" ] && [[ "$results" != *"{\"stage\":$lastWin,"* ]]; then
    problem="$problem${problem:+; }no best result of stage $lastWin, whose win was reported: ${results:-none stored}"
  fi
  aside="$(sqlite3 "$DATA/prefs.db" "SELECT count(*) FROM prefs WHERE key LIKE 'PlayerData.unreadable-%' OR key LIKE 'StageResults.unreadable-%'")"
  [ "$aside" = 0 ] || problem="$problem${problem:+; }$aside record(s) kept aside as unreadable"
  check="$(sqlite3 "$DATA/prefs.db" "PRAGMA integrity_check")"
  [ "$check" = ok ] || problem="$problem${problem:+; }integrity_check: $check"
  if [ -n "$problem" ]; then
    losses=$((losses + 1))
    echo "kill $i: $problem"
  fi
done
echo "kill9: $kills runs, $killedDuringRun killed by SIGKILL while playing, $wins reported wins, $losses losses"
[ "$losses" -eq 0 ]
