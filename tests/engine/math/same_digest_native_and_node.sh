#!/usr/bin/env bash
# The engine's trigonometry gives the same bits natively and in the browser build
# (run in node): float_math_digest prints one digest per function over a grid.
#
# Usage: same_digest_native_and_node.sh NATIVE_DIGEST NODE_DIGEST.js
set -euo pipefail
NATIVE="$1"
NODE_PROGRAM="$2"
if [ ! -f "$NODE_PROGRAM" ]; then
    if [ "${TUMBLE_SKIP_WEB:-0}" = 1 ]; then
        echo "skipped: TUMBLE_SKIP_WEB=1 and no $NODE_PROGRAM"
        exit 77
    fi
    echo "FAIL: $NODE_PROGRAM is missing: build the browser build first (./test.sh does)" >&2
    exit 1
fi
native=$("$NATIVE")
node=$(node "$NODE_PROGRAM")
[ "$(printf '%s\n' "$native" | wc -l)" -eq 7 ] || { echo "FAIL: the native digest is not seven lines:" >&2; echo "$native" >&2; exit 1; }
if [ "$native" != "$node" ]; then
    echo "FAIL: the digests differ (- native, + node):" >&2
    diff <(echo "$native") <(echo "$node") >&2 || true
    exit 1
fi
echo "$native"
echo "identical"
