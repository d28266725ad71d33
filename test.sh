#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on any failure.
# Extra arguments go to ctest (for example: -R Prefab).
# TUMBLE_SKIP_WEB=1 leaves out the browser build and its test (a quicker local run).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset ci >/dev/null
cmake --build build
# The browser build before the tests: tests may compare the desktop game with it.
if [ "${TUMBLE_SKIP_WEB:-0}" != 1 ]; then
  ./web.sh --build-only
fi
(cd build && ctest --output-on-failure -j "$(nproc)" "$@")
if [ "${TUMBLE_SKIP_WEB:-0}" != 1 ]; then
  tests/web/run.sh
fi
