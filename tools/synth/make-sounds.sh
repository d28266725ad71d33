#!/usr/bin/env bash
# Makes the game's clips in assets/Resources/Sounds: builds the synthesiser, runs
# it, and encodes the three music loops as Ogg Vorbis (the game streams music and
# decodes it as it plays; the short sounds stay WAV, decoded whole once).
#
#   tools/synth/make-sounds.sh            # needs a C++ compiler, cmake, ninja and oggenc (vorbis-tools)
#
# The output is the same on every run with the same oggenc: fixed stream serial
# numbers, no encoder date.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v oggenc >/dev/null || { echo "make-sounds.sh: needs oggenc (apt-get install vorbis-tools)" >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cmake -S tools/synth -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$WORK/build" >/dev/null
mkdir "$WORK/out"
"$WORK/build/tumble_synth" "$WORK/out"

SOUNDS=assets/Resources/Sounds
# Quality 3 (about 36 kbit/s for this 22,050 Hz mono music) is 10 times smaller
# than the PCM and keeps the tracks clean.
for i in 1 2 3; do
  oggenc --quiet --quality 3 --serial "$i" --discard-comments -o "$SOUNDS/bgm$i.ogg" "$WORK/out/bgm$i.wav"
  rm -f "$SOUNDS/bgm$i.wav"
done
for name in jump coin win fail click; do cp "$WORK/out/$name.wav" "$SOUNDS/"; done
cp "$WORK/out/SoundLocalAssets.json" "$SOUNDS/"
ls -l "$SOUNDS"
