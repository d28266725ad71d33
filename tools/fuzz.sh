#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang, ASan+UBSan):
# record (the stored progress record and best results), stroke (the bot's stroke file),
# template (object templates), code (the share code of a link) and audio (WAV
# and Ogg Vorbis files, with the Vorbis decoder compiled in).
#
#   tools/fuzz.sh [SECONDS] [TARGET...]      fuzz each target for SECONDS (default 60), one after another
#   tools/fuzz.sh --corpus-only [TARGET...]  run each target once over its seed corpus (what the tests do)
#
# The targets are built first in build/fuzz (FUZZ_BUILD_DIR overrides it) with
# clang++ (FUZZ_CXX overrides it). Seeds: tests/fuzz/corpus/<target>, and for
# templates the game's own templates, for audio the game's sound files. New inputs are kept in
# build/fuzz/corpus/<target>; a crash is saved under build/fuzz/artifacts/ and the
# script exits 1. The figures of each run are printed at the end.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"

seconds=60
corpusOnly=0
if [ "${1:-}" = "--corpus-only" ]; then corpusOnly=1; shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds="$1"; shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(record stroke template code audio)
for t in "${targets[@]}"; do
  case "$t" in record|stroke|template|code|audio) ;; *) echo "fuzz.sh: unknown target \"$t\" (record, stroke, template, code, audio)" >&2; exit 2 ;; esac
done

if [ ! -f "$BUILD/build.ninja" ]; then
  cxx="${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}"
  if [ -z "$cxx" ]; then
    echo "fuzz.sh: clang++ is not installed (tools/install-deps.sh installs clang-14 and libclang-rt-14-dev)" >&2
    exit 1
  fi
  cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
fi
cmake --build "$BUILD" >/dev/null

seeds() {
  echo "$ROOT/tests/fuzz/corpus/$1"
  if [ "$1" = template ]; then
    echo "$ROOT/assets/Resources/Prefabs"
    echo "$ROOT/tests/fuzz/resources/Prefabs"
  fi
  [ "$1" = audio ] && echo "$ROOT/assets/Resources/Sounds"
  return 0
}

status=0
summary=()
for t in "${targets[@]}"; do
  mapfile -t dirs < <(seeds "$t")
  bin="$BUILD/${t}_fuzzer"
  if [ $corpusOnly -eq 1 ]; then
    # -runs=0: every seed once, nothing new.
    if "$bin" -runs=0 "${dirs[@]}" >"$BUILD/$t-corpus.log" 2>&1; then
      summary+=("fuzz $t: $(grep -m1 -o 'files: [0-9]*' "$BUILD/$t-corpus.log" | cut -d' ' -f2) seed inputs, no fault")
    else
      tail -40 "$BUILD/$t-corpus.log" >&2
      summary+=("fuzz $t: a seed input fails (see $BUILD/$t-corpus.log)")
      status=1
    fi
    continue
  fi
  mkdir -p "$BUILD/corpus/$t" "$BUILD/artifacts"
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$BUILD/artifacts/$t-")
  [ -f "$ROOT/tests/fuzz/$t.dict" ] && options+=(-dict="$ROOT/tests/fuzz/$t.dict")
  log="$BUILD/$t-fuzz.log"
  set +e
  "$bin" "${options[@]}" "$BUILD/corpus/$t" "${dirs[@]}" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)"
  took="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | awk '{print $5}' | tail -1)"
  inputs="$(find "$BUILD/corpus/$t" -type f | wc -l)"
  if [ $rc -eq 0 ]; then
    summary+=("fuzz $t: ${took:-$seconds} s, ${runs:-?} executions, $inputs inputs in its corpus, no fault")
  else
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -5 >&2
    summary+=("fuzz $t: FAULT after ${runs:-?} executions (see $log and $BUILD/artifacts/)")
    status=1
  fi
done
printf '%s\n' "${summary[@]}"
exit $status
