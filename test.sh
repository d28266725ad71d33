#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on any failure.
# Extra arguments go to ctest (for example: -R Prefab).
# TUMBLE_SKIP_WEB=1 leaves out the browser build and its test (a quicker local run).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build
# The browser build's headless game and trigonometry digest, before the tests:
# two compare them with the desktop's. TUMBLE_SKIP_WEB=1 leaves it out (that test is skipped).
if [ "${TUMBLE_SKIP_WEB:-0}" != 1 ]; then
  export NODE_PATH=/usr/share/nodejs  # emscripten's tools find Debian's node modules here
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web --target tumbleline-node float_math_digest
fi
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
