#!/usr/bin/env bash
# The per-thread check must see every kind of shared mutable static: a planted
# `static inline` member, a static inside an inline function and a plain global
# each make it fail (named in its output); the same three made thread_local, or
# const, pass. Archives are passed by relative path, as a developer would.
#
#   tests/app/per_thread_state_selftest.sh CXX
set -euo pipefail
CXX=${1:?usage: per_thread_state_selftest.sh CXX}
CHECK="$(cd "$(dirname "$0")" && pwd)/per_thread_state.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

make_lib() {  # NAME SOURCE
    printf '%s\n' "$2" >"$1.cpp"
    "$CXX" -std=c++20 -O2 -c "$1.cpp" -o "$1.o"
    ar rcs "lib$1.a" "$1.o"
}

make_lib shared '
struct Counter { static inline int planted = 0; };
inline int& Hidden() { static int hiddenInInline = 0; return hiddenInInline; }
int plainGlobal = 0;
int Touch() { plainGlobal++; Hidden()++; return ++Counter::planted; }'
make_lib local '
struct Counter { static thread_local inline int planted = 0; };
inline int& Hidden() { static thread_local int hiddenInInline = 0; return hiddenInInline; }
thread_local int plainGlobal = 0;
constexpr int LIMIT = 3;
int Touch() { plainGlobal++; Hidden()++; return ++Counter::planted + LIMIT; }'

status=0
if out="$("$CHECK" libshared.a 2>&1)"; then
    echo "FAIL: the check passed an archive with three shared statics" >&2; status=1
fi
for name in 'Counter::planted' 'Hidden()::hiddenInInline' 'plainGlobal'; do
    grep -qF "$name" <<<"$out" || { echo "FAIL: the check did not name $name:" >&2; echo "$out" >&2; status=1; }
done
if ! out="$("$CHECK" liblocal.a 2>&1)"; then
    echo "FAIL: the check refused thread_local and constant statics:" >&2; echo "$out" >&2; status=1
fi
[ $status -eq 0 ] && echo "per-thread check self-test ok"
exit $status
