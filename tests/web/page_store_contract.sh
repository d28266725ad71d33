#!/usr/bin/env bash
# Runs the browser build's page store contract (PageStoreContract.cpp) in node,
# with a page storage of 64 K characters so that a big value fills it.
#
# Usage: page_store_contract.sh build-web/page_store_contract.js
set -euo pipefail
PROGRAM="$1"
if [ ! -f "$PROGRAM" ]; then
    if [ "${TUMBLE_SKIP_WEB:-0}" = 1 ]; then
        echo "skipped: TUMBLE_SKIP_WEB=1 and no $PROGRAM"
        exit 77
    fi
    echo "FAIL: $PROGRAM is missing: build the browser build first (./test.sh does)" >&2
    exit 1
fi
TUMBLE_STORAGE_QUOTA=65536 node "$PROGRAM"
