#!/usr/bin/env bash
# Prints the browser build's figures (build it first: ./web.sh --build-only):
#   - the site's files, raw and compressed as tools/web-server.py sends them;
#   - a first visit: bytes on the wire, first frame at full speed and at 4 Mbit/s
#     with 150 ms latency; a repeat visit from the offline cache; installability;
#   - headless attempt speed in node against the native build, same attempts;
#   - frames per second at device pixel ratio 1 and 3 against a trivial WebGL2 page,
#     and the touch moves of a one-second stroke the game page received
#     (bench/web/frame-rate.mjs; its --ratios, --settle and --seconds).
#
#   tools/web-figures.sh [--runs N] [--stages A-B]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
stages=1-5
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --stages) stages=$2; shift 2 ;;
    *) echo "web-figures.sh: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
site=build-web/site
node_game=build-web/app/tumbleline-node.js
native_game=build/app/tumbleline
for f in "$site/index.html" "$node_game" "$native_game"; do
  [ -e "$f" ] || { echo "web-figures.sh: $f is missing (./web.sh --build-only; cmake --build build)" >&2; exit 1; }
done

echo "== the site's files as served (raw, and the compressed copy a browser gets)"
total=0
for f in index.html $(cd "$site" && ls tumbleline.*.js tumbleline.*.wasm tumbleline.*.data); do
  raw=$(stat -c %s "$site/$f")
  if [ -e "$site/$f.br" ]; then packed=$(stat -c %s "$site/$f.br"); how=br; else packed=$(stat -c %s "$site/$f.gz"); how=gzip; fi
  total=$((total + packed))
  printf "  %-30s %9d bytes, %9d %s\n" "$f" "$raw" "$packed" "$how"
done
printf "  %-30s %9s        %9d (%.2f MB)\n" total "" "$total" "$(echo "$total / 1000000" | bc -l)"

echo "== first and repeat visit (tools/web-server.py, headless chromium, 390x844 at pixel ratio 3)"
tests/web/run.sh --install-only
node bench/web/first-visit.mjs --site "$site" --modules build-web/browser-test/node_modules --runs "$runs" | sed 's/^/  /'

echo "== headless attempts: --check-levels $stages --workers 1, node against native"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); echo "$e - $s" | bc -l; }
native=$(seconds "$native_game" --headless --data-dir "$data/n" --check-levels "$stages" --workers 1)
node=$(seconds node "$node_game" --headless --data-dir "$data/w" --check-levels "$stages" --workers 1)
attempts=$(( ( ${stages#*-} - ${stages%-*} + 1 ) * 12 ))
printf "  native: %6.2f s  (%5.1f attempts/s)\n" "$native" "$(echo "$attempts / $native" | bc -l)"
printf "  node:   %6.2f s  (%5.1f attempts/s)  %.2fx the native time\n" "$node" "$(echo "$attempts / $node" | bc -l)" \
  "$(echo "$node / $native" | bc -l)"

echo "== frames per second on the drawing screen, against a trivial WebGL2 page (headless chromium, SwiftShader)"
node bench/web/frame-rate.mjs --site "$site" --modules build-web/browser-test/node_modules | sed 's/^/  /'
