#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# As root: installs whatever is missing with apt-get. Otherwise: prints the exact
# install line and fails, so that nothing half-works.
#
#   tools/install-deps.sh          the desktop build and its tests
#   tools/install-deps.sh --web    also the browser build and its test (./web.sh, ./test.sh)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libstb-dev fonts-dejavu-core
  libopenal-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox sqlite3 python3
  clang-14 libclang-rt-14-dev python3-clang-14
  desktop-file-utils appstream lintian clang-format
)

# The browser build: Debian's emscripten (its clang, binaryen and node), chromium
# for the browser test, npm for the test's one package (playwright-core, driving
# that chromium: no browser is downloaded), glslang for checking the shaders as
# GLSL ES, fonttools for cutting the page's fonts down, brotli for the site's .br
# copies (the site is made without them where it is missing). Checked by command, since
# node and npm may come from another package.
WEB_TOOLS=(
  emcc:emscripten node:nodejs npm:npm chromium:chromium glslangValidator:glslang-tools python3:python3
  pyftsubset:fonttools brotli:brotli
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${1:-}" = "--web" ]; then
  for tool in "${WEB_TOOLS[@]}"; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing+=("${tool#*:}")
  done
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
