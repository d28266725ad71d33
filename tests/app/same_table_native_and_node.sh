#!/usr/bin/env bash
# The desktop game and the browser build's headless game (run in node) play every
# stage with every bot shape to the same outcome: their --check-levels tables are
# identical, byte for byte. Both run at the same time (one core each).
#
# Usage: same_table_native_and_node.sh NATIVE_EXECUTABLE NODE_PROGRAM.js [RANGE]
set -euo pipefail
NATIVE="$1"
NODE_PROGRAM="$2"
RANGE="${3:-1-30}"
if [ ! -f "$NODE_PROGRAM" ]; then
    if [ "${TUMBLE_SKIP_WEB:-0}" = 1 ]; then
        echo "skipped: TUMBLE_SKIP_WEB=1 and no $NODE_PROGRAM"
        exit 77
    fi
    echo "FAIL: $NODE_PROGRAM is missing: build the browser build first (./test.sh does)" >&2
    exit 1
fi
if [ "$NODE_PROGRAM" -ot "$NATIVE" ]; then
    echo "note: $NODE_PROGRAM is older than $NATIVE; rebuild it if the comparison fails" >&2
fi
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen

start=$(date +%s%N)
"$NATIVE" --headless --check-levels "$RANGE" --data-dir "$DIR/native" >"$DIR/native.txt" 2>"$DIR/native.err" &
native_pid=$!
# node 20: the program compiles its wasm synchronously (no experimental fetch involved).
node "$NODE_PROGRAM" --headless --check-levels "$RANGE" --data-dir "$DIR/node" >"$DIR/node.txt" 2>"$DIR/node.err" &
node_pid=$!
native_rc=0 node_rc=0
wait $native_pid || native_rc=$?
native_end=$(date +%s%N)
wait $node_pid || node_rc=$?
node_end=$(date +%s%N)
echo "native $(( (native_end - start) / 1000000 )) ms, node $(( (node_end - start) / 1000000 )) ms (started together)"

# The checker exits 1 when some stage has no winning shape; that is the
# content's business, not this comparison's. Anything else is a crash.
for run in native:$native_rc node:$node_rc; do
    rc=${run#*:}
    if [ "$rc" -gt 1 ]; then
        echo "FAIL: the ${run%%:*} run exited with $rc:" >&2
        tail -n 20 "$DIR/${run%%:*}.err" >&2
        exit 1
    fi
done
[ "$native_rc" = "$node_rc" ] || { echo "FAIL: exit codes differ: native $native_rc, node $node_rc" >&2; exit 1; }
lines=$(grep -c '^ *[0-9]' "$DIR/native.txt" || true)
[ "$lines" -gt 0 ] || { echo "FAIL: the native run printed no table:" >&2; cat "$DIR/native.txt" "$DIR/native.err" >&2; exit 1; }
if ! diff -u "$DIR/native.txt" "$DIR/node.txt" >"$DIR/diff.txt"; then
    echo "FAIL: the tables differ (- native, + node):" >&2
    cat "$DIR/diff.txt" >&2
    exit 1
fi
echo "identical: $lines stages"
