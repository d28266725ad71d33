#!/usr/bin/env bash
# Builds the game (Release) and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tumbleline
# A portrait window you play with the mouse. Without a display the game says so
# in one line and plays a demo attempt headless. Arguments go to the game.
exec ./build/app/tumbleline "$@"
