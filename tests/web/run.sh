#!/usr/bin/env bash
# Runs the browser test against build-web/site (./web.sh --build-only makes it):
# installs the test's one npm package (playwright-core, which drives Debian's
# chromium; it downloads no browser) into build-web/browser-test, then plays the
# page as a phone, then the page as an installed app (app-test.mjs: served by
# tools/web-server.py, installable, offline, updates, the HUD turned, a full
# storage). Screenshots land in build-web/browser-test/out.
# --install-only: only the npm package (for bench/web).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$root/build-web/browser-test"
mkdir -p "$work"
if ! cmp -s "$root/tests/web/package.json" "$work/package.json" || [ ! -d "$work/node_modules/playwright-core" ]; then
  cp "$root/tests/web/package.json" "$work/package.json"
  (cd "$work" && npm install --no-audit --no-fund --loglevel=error)
fi
[ "${1:-}" = --install-only ] && exit 0
node "$root/tests/web/browser-test.mjs" --site "$root/build-web/site" --out "$work/out" \
  --modules "$work/node_modules" "$@"
exec node "$root/tests/web/app-test.mjs" --build "$root/build-web" --out "$work/out" --modules "$work/node_modules"
