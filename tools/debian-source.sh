#!/usr/bin/env bash
# Unpacks a Debian source package into a folder, with apt's own client and the
# machine's own mirrors: the deb lines of this machine's apt sources, turned into
# deb-src lines, in a private apt configuration (the system's apt setup is not
# touched; no root needed).
#
#   tools/debian-source.sh bullet build-web/_deps/bullet
#
# Prints the unpacked source folder (the one holding debian/). Does nothing but
# print it when the folder already holds an unpacked tree: the build folder is
# the cache.
set -euo pipefail

package=${1:?usage: debian-source.sh PACKAGE DEST}
dest=${2:?usage: debian-source.sh PACKAGE DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

existing() { find "$dest" -mindepth 2 -maxdepth 2 -name debian -type d -printf '%h\n' 2>/dev/null | head -n 1; }
tree=$(existing)
if [ -n "$tree" ]; then
  echo "$tree"
  exit 0
fi

state="$dest/.apt"
mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial"
: >"$state/sources.list"

# deb822 files: every stanza of Types: deb becomes deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -E 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$state/sources.list.d/$(basename "$f")"
done
# One-line format.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >>"$state/sources.list"
done

cat >"$state/apt.conf" <<EOF
Dir::Etc::SourceList "$state/sources.list";
Dir::Etc::SourceParts "$state/sources.list.d";
Dir::State::Lists "$state/lists";
Dir::Cache "$state/cache";
Debug::NoLocking "true";
APT::Sandbox::User "root";
EOF
export APT_CONFIG="$state/apt.conf"

echo "debian-source: fetching the index of source packages" >&2
apt-get -q update >&2
echo "debian-source: apt-get source $package" >&2
(cd "$dest" && apt-get -q source "$package" >&2)
tree=$(existing)
if [ -z "$tree" ]; then
  echo "debian-source: $package did not unpack into $dest" >&2
  exit 1
fi
echo "$tree"
