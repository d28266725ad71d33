#!/usr/bin/env bash
# Builds the game (Release) and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
# The build speaks only when it fails: then its whole output is shown.
[ -x build/app/tumbleline ] || echo "play.sh: building the game (the first build takes a few minutes)" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset desktop && cmake --build build --target tumbleline; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
rm -f "$log"
# A portrait window you play with the mouse. Without a display the game says so
# in one line and plays a demo attempt headless. Arguments go to the game.
exec ./build/app/tumbleline "$@"
