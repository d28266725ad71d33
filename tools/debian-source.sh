#!/usr/bin/env bash
# Unpacks one exact version of a Debian source package into a folder, with apt's
# own client and the machine's own mirrors: the deb lines of this machine's apt
# sources, turned into deb-src lines, in a private apt configuration (the
# system's apt setup is not touched; no root needed). The package's .dsc must
# have the given SHA-256 (dpkg-source then checks every tarball the .dsc lists),
# and the patches given after it are applied in order (patch -p1).
#
#   tools/debian-source.sh PACKAGE VERSION DSC_SHA256 DEST [PATCH...]
#
# Unpacks into DEST/PACKAGE-VERSION and prints that folder. A folder that was
# completely unpacked and patched before is printed at once: DEST is the cache,
# shared by every build folder that names it. Unpacking happens in a temporary
# folder that is renamed at the end, so an interrupted run leaves nothing half-done.
set -euo pipefail

usage="usage: debian-source.sh PACKAGE VERSION DSC_SHA256 DEST [PATCH...]"
package=${1:?$usage}
version=${2:?$usage}
dsc_sha256=${3:?$usage}
dest=${4:?$usage}
shift 4
patches=("$@")
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
tree="$dest/$package-$version"

# What the finished tree was made from: a changed patch makes a new tree.
recipe="$package $version $dsc_sha256"
for p in "${patches[@]}"; do
  recipe+=" $(basename "$p"):$(sha256sum "$p" | cut -d' ' -f1)"
done
if [ -f "$tree/.tumble-recipe" ] && [ "$(cat "$tree/.tumble-recipe")" = "$recipe" ]; then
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
download="$dest/download"
mkdir -p "$download"
echo "debian-source: apt-get source --download-only $package=$version" >&2
if ! (cd "$download" && apt-get -q source --download-only "$package=$version" >&2); then
  echo "debian-source: the mirrors do not serve $package $version, the version this build is pinned to" >&2
  exit 1
fi
dsc="$download/${package}_${version#*:}.dsc"
actual=$(sha256sum "$dsc" | cut -d' ' -f1)
if [ "$actual" != "$dsc_sha256" ]; then
  echo "debian-source: $(basename "$dsc") has SHA-256 $actual, expected $dsc_sha256: refusing it" >&2
  exit 1
fi

work=$(mktemp -d "$dest/.unpack.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-source --require-strong-checksums -x "$dsc" "$work/tree" >&2
for p in "${patches[@]}"; do
  echo "debian-source: applying $(basename "$p")" >&2
  patch -d "$work/tree" -p1 --forward --batch <"$p" >&2
done
printf '%s\n' "$recipe" >"$work/tree/.tumble-recipe"
rm -rf "$tree"
mv "$work/tree" "$tree"
echo "$tree"
