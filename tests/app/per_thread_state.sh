#!/usr/bin/env bash
# Every world the engine and the game keep must be per thread: the level checker
# plays independent games on worker threads, and one mutable static shared by
# them makes attempts see each other (and results depend on the worker count).
# Lists the writable objects of static storage in the given libraries that are
# not thread_local and fails on any outside the short list of deliberate ones.
#
#   tests/app/per_thread_state.sh libtumble_engine.a libtumble_game.a ...
#
# Reads every defined object symbol in a writable section (.data, .bss and their
# named variants, but not .data.rel.ro, which is written once at load), whatever
# its binding: local, global, unique (`static inline` members, statics inside
# inline functions and templates) or weak.
set -euo pipefail
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# Shared on purpose, or written once before any worker starts and only read after:
ALLOWED='Log\.cpp:.*State\(\)::state'                       # the log: one, behind its mutex
ALLOWED+='|TerminationSignal\.cpp:.*::received$'              # a signal is the process's, not a thread's
ALLOWED+='|guard variable|vtable|typeinfo|VTT|__tls_guard|DW\.ref'
ALLOWED+='|FieldTypeOf<.*>\(\)::type'                       # reflection tables, made once under the static guard
ALLOWED+='|::(names|families|KNOWN|MODES|NONE|UNUSED|SIDE_FILE_SUFFIXES|material|zero|Empty|INVALID_TOUCH|NO_HIT)(\[abi:cxx11\])?$'
ALLOWED+='|dynamicCourseIds|TEMPLATE_PATH|_PATH$|SAVE_KEY'
ALLOWED+='|::getIdentity\(\)::identity(Quat|Matrix|Transform)$'  # Bullet's constants, made once under the static guard
ALLOWED+='|engine::math::'                                  # constant tables of the maths functions
ALLOWED+='|\.cpp:(__|switch\.table\.)'                    # the compiler's own (instrumentation, jump tables)
found=0
for lib in "$@"; do
    # Absolute: the members are extracted from inside a folder of their own.
    lib="$(realpath "$lib")"
    # Members are extracted by name: two of one name would hide one of them.
    dup="$(ar t "$lib" | sort | uniq -d)"
    [ -z "$dup" ] || { echo "$lib holds two members named $dup: cannot check them apart" >&2; exit 2; }
    mkdir -p "$WORK/$(basename "$lib")" && (cd "$WORK/$(basename "$lib")" && ar x "$lib")
    for obj in "$WORK/$(basename "$lib")"/*.o; do
        tls="$(readelf -sW "$obj" | awk '$4=="TLS" && $7!="UND" {print $8}' | sort -u)"
        while read -r name; do
            [ -n "$name" ] || continue
            grep -qxF "$name" <<<"$tls" && continue
            pretty="$(basename "$obj" .o | sed 's/\.cpp$//').cpp:$(c++filt "$name")"
            grep -Eq "$ALLOWED" <<<"$pretty" && continue
            echo "shared mutable static (make it thread_local): $pretty" >&2
            found=1
        done < <(objdump -t "$obj" | awk '/ O / {
                    section = ""
                    for (i = 1; i <= NF; i++) if ($i ~ /^\./) { section = $i; break }
                    if (section ~ /^\.(data|bss)(\.|$)/ && section !~ /^\.data\.rel\.ro/) print $NF
                 }' | sort -u)
    done
done
[ $found -eq 0 ] && echo "per-thread state ok"
exit $found
