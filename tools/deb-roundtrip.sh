#!/usr/bin/env bash
# The Debian package end to end, on a machine where that is allowed (root; it
# installs into /usr and removes the package again): build it, install it with
# apt-get (which pulls in its dependencies), play one headless attempt from
# another folder with the installed game, remove it.
#
#   tools/deb-roundtrip.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ "$(id -u)" -eq 0 ] || { echo "deb-roundtrip: run as root (it installs the package)" >&2; exit 1; }
cmake --build "$build" --target tumbleline tumble_install_files
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/tumbleline_*.deb | head -n 1)
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
data=$(mktemp -d)
trap 'rm -rf "$data"; DEBIAN_FRONTEND=noninteractive apt-get remove -y tumbleline >/dev/null' EXIT
# Debian puts games in /usr/games, which root's PATH often leaves out.
(cd / && env -u TUMBLELINE_ASSETS PATH="$PATH:/usr/games" tumbleline --headless --stage 1 --stroke circle --data-dir "$data")
echo "deb-roundtrip: $(basename "$deb") installed, played and removed"
