#!/usr/bin/env bash
# Builds the engine, core and game tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them: any memory error, leak or undefined
# behaviour fails the run. Extra arguments go to every test binary (for example
# --gtest_filter='Prefab*').
#
#   tools/sanitize.sh                 build into build-sanitize/ and run
#   JOBS=2 tools/sanitize.sh          fewer parallel compiles
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-sanitize
JOBS="${JOBS:-$(nproc)}"
# The sanitize preset (CMakePresets.json): -O1, the usual level for sanitizer
# runs, far quicker to run than -O0 and to build than -O3; line tables only,
# enough for the reports. Warnings are not errors here: with the instrumentation
# GCC 12 warns falsely inside the standard library (-Wmaybe-uninitialized in
# <regex>); the Release build holds the line.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for suite in tumble_engine_tests tumble_core_tests tumble_game_tests; do
  echo "== $suite (ASan + UBSan)"
  "$BUILD/tests/$suite" --gtest_brief=1 --gtest_filter='-GL*' "$@" || status=1
  # The GL tests without leak checking: each GL context leaves a few hundred bytes
  # inside the software GL driver, whose modules are unloaded before the report
  # (so the frames cannot be named or suppressed); memory errors still fail.
  if "$BUILD/tests/$suite" --gtest_list_tests --gtest_filter='GL*' | grep -q '^  '; then
    ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0" "$BUILD/tests/$suite" --gtest_brief=1 --gtest_filter='GL*' "$@" || status=1
  fi
done
exit $status
