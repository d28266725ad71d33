#!/usr/bin/env bash
# Builds the game (Release) and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tumbleline
if [ $# -gt 0 ]; then
  exec ./build/app/tumbleline "$@"
fi
# The window arrives with the renderer; until then the game plays headless:
# boot, the stored stage, 300 frames, then the stored progress record.
./build/app/tumbleline --headless --frames 300
./build/app/tumbleline --show-progress
