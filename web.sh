#!/usr/bin/env bash
# Builds the browser build into build-web/ and serves the page.
#
#   ./web.sh                      build, then serve on http://127.0.0.1:8080/
#   ./web.sh --port 9000          another port
#   ./web.sh --host 0.0.0.0       reachable from a phone on the same network
#   ./web.sh --build-only         build and stop (test.sh uses this)
#
# What it builds: build-web/site/ (the page as any static host publishes it: index.html,
# its manifest and offline cache, the program and data file under hashed names with
# .gz/.br copies) and build-web/app/tumbleline-node.js (the same game headless in node).
# It serves the site with tools/web-server.py: compressed copies, cache rules.
set -euo pipefail
cd "$(dirname "$0")"

host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done

./tools/install-deps.sh --web
# Debian's emscripten finds its node modules (acorn, terser...) there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake --preset web >/dev/null
cmake --build build-web

[ "$serve" = 1 ] || exit 0
echo
echo "Tumbleline in a browser: http://$host:$port/"
if [ "$host" = 0.0.0.0 ]; then
  for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) ;; *) echo "  on this network: http://$address:$port/" ;; esac
  done
fi
echo "(Ctrl-C stops the server)"
exec python3 tools/web-server.py --root build-web/site --host "$host" --port "$port" --quiet
