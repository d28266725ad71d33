#!/usr/bin/env bash
# Builds everything and runs every test. Exits non-zero on any failure.
# Extra arguments go to ctest (for example: -R Prefab).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
