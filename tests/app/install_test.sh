#!/usr/bin/env bash
# The installed game: `cmake --install` into a staging folder (DESTDIR), the prefix
# then moved elsewhere, run from another working folder. It must find its own
# assets (not the build tree's), say where it looked when they are missing, carry
# valid desktop and AppStream files and a manual page that lists every flag; the
# Debian package must hold the expected paths (and pass lintian, when present).
#
#   tests/app/install_test.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ID=org.tumbleline.Tumbleline
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /opt/tumbleline >/dev/null
mv "$WORK/stage/opt/tumbleline" "$WORK/moved"
P="$WORK/moved"
for path in bin/tumbleline share/tumbleline/Resources/Prefabs/Game/GameView.json \
            "share/applications/$ID.desktop" "share/metainfo/$ID.metainfo.xml" share/man/man6/tumbleline.6.gz \
            "share/icons/hicolor/48x48/apps/$ID.png" "share/icons/hicolor/128x128/apps/$ID.png" \
            "share/icons/hicolor/256x256/apps/$ID.png" "share/icons/hicolor/512x512/apps/$ID.png" \
            "share/icons/hicolor/scalable/apps/$ID.svg"; do
    [ -f "$P/$path" ] || fail "the install has no $path"
done
# Only what the game loads goes into share/tumbleline.
extra=$(cd "$P/share/tumbleline" && find . -mindepth 1 -maxdepth 1 ! -name Resources)
[ -z "$extra" ] || fail "share/tumbleline holds more than Resources/: $extra"

run() { (cd "$WORK" && env -u TUMBLELINE_ASSETS "$@" --headless --stage 1 --stroke circle --data-dir "$WORK/data" 2>"$WORK/err"); }

# The moved prefix plays, from another folder.
line=$(run "$P/bin/tumbleline" | tail -n 1) || fail "the installed game failed: $(cat "$WORK/err")"
[[ "$line" =~ ^stage=1\ result=(win|fail)\  ]] || fail "the installed game printed \"$line\", not a result line"

# It reads the installed assets, not the build tree's: without the installed game
# view's template it cannot make the view.
cp -r "$P" "$WORK/broken"
rm "$WORK/broken/share/tumbleline/Resources/Prefabs/Game/GameView.json"
run "$WORK/broken/bin/tumbleline" >/dev/null || true
grep -q 'no template at "Prefabs/Game/GameView"' "$WORK/err" ||
    fail "the installed game did not read its own assets: $(cat "$WORK/err")"

# The installed program says the version the package and the manual page carry.
version=$("$P/bin/tumbleline" --version)
[[ "$version" =~ ^tumbleline\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""
zcat "$P/share/man/man6/tumbleline.6.gz" | grep -qF "Tumbleline ${version#tumbleline }" ||
    fail "the manual page does not carry the program's version ${version#tumbleline }"

# Missing assets: one line naming where it looked, exit 2.
set +e
(cd "$WORK" && TUMBLELINE_ASSETS="$WORK/nowhere" "$P/bin/tumbleline" --headless --stage 1 --stroke circle \
     --data-dir "$WORK/data" >/dev/null 2>"$WORK/err")
code=$?
set -e
[ $code -eq 2 ] || fail "missing assets exited $code, not 2"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF "$WORK/nowhere" "$WORK/err" ||
    fail "missing assets did not say in one line where it looked: $(cat "$WORK/err")"

desktop-file-validate "$P/share/applications/$ID.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml" >"$WORK/as" 2>&1 ||
    fail "appstreamcli refused the metainfo: $(cat "$WORK/as")"

# The manual page names every flag of --help.
zcat "$P/share/man/man6/tumbleline.6.gz" | sed 's/\\-/-/g' >"$WORK/man"
for flag in $("$P/bin/tumbleline" --help | grep -oE '^  --[a-z-]+'); do
    grep -qE "^\.B(I)? $flag( |$)" "$WORK/man" || fail "the manual page does not list $flag"
done

# The Debian package.
cpack -G DEB -B "$WORK/package" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack" 2>&1 ||
    { fail "cpack failed: $(cat "$WORK/cpack")"; exit 1; }
deb=$(ls "$WORK"/package/tumbleline_*.deb)
dpkg-deb --contents "$deb" | awk '{print $6}' >"$WORK/contents"
for path in ./usr/games/tumbleline ./usr/share/tumbleline/Resources/Prefabs/Game/GameView.json \
            "./usr/share/applications/$ID.desktop" "./usr/share/metainfo/$ID.metainfo.xml" \
            ./usr/share/man/man6/tumbleline.6.gz "./usr/share/icons/hicolor/512x512/apps/$ID.png" \
            ./usr/share/doc/tumbleline/copyright ./usr/share/doc/tumbleline/changelog.gz; do
    grep -qxF "$path" "$WORK/contents" || fail "the package has no $path"
done
! grep -qE '^\./usr/bin/|/(tests|tools|docs|bench)/' "$WORK/contents" || fail "the package holds files it should not: $(grep -E '^\./usr/bin/|/(tests|tools|docs|bench)/' "$WORK/contents" | head -3)"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the package's section is not games"
[ "tumbleline $(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not the program's"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "the package's dependencies were not computed from its libraries"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$WORK/lintian" 2>&1 || fail "lintian reports errors: $(cat "$WORK/lintian")"
fi
[ $status -eq 0 ] && echo "install ok: $(basename "$deb")"
exit $status
