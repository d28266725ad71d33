#!/usr/bin/env bash
# Keeps the simulation path on the engine's own float trigonometry.
#
# 1. Sources: no call to the C library's (or GLM's) sin, cos, tan, asin, acos,
#    atan, atan2 in the engine, the frameworks, the game, the scenario library
#    or the executable; no GLM function that calls them inside (angleAxis,
#    perspective, rotate, slerp, eulerAngles...). Use engine::math::Sin etc.
#    and engine::math::AngleAxis / Perspective instead; engine/math/FloatMath
#    and GlmMath, where they live, are exempt.
# 2. The linked game (optional second argument): it must not import any of
#    those functions from the C library, which also catches GLM templates and
#    inline Bullet functions that reach them without a visible call.
#
# Usage: check_float_math_use.sh SOURCE_ROOT [EXECUTABLE]
set -euo pipefail
ROOT="$1"
BIN="${2:-}"
status=0

FUNCS='sin|cos|tan|asin|acos|atan|atan2|sinf|cosf|tanf|asinf|acosf|atanf|atan2f|sincos|sincosf'
GLM_TRIG='angleAxis|rotate|rotateX|rotateY|rotateZ|perspective|perspectiveFov|infinitePerspective|eulerAngles|eulerAngleX|eulerAngleY|eulerAngleZ|eulerAngleXYZ|eulerAngleYXZ|yawPitchRoll|slerp|pitch|yaw|roll|angle|axis|orientedAngle|sphericalRand|circularRand|diskRand|ballRand'
# A call: the name not preceded by a letter, digit, '_', '.' or '->' (members
# such as Sin of engine::math are capitalised, so they never match).
PATTERN="(^|[^A-Za-z0-9_.>])((std|glm)::|__builtin_)?(${FUNCS})[[:space:]]*\\(|glm::(${GLM_TRIG})[[:space:]]*\\("

cd "$ROOT"
# Line comments are dropped before the second look: a comment may name the
# functions it avoids.
hits=$(find engine core services panels Scripts scenario app \( -name '*.cpp' -o -name '*.h' \) | grep -vE '^engine/math/(FloatMath|GlmMath)\.' | sort |
    xargs grep -nHE "$PATTERN" |
    while IFS= read -r hit; do
        code=${hit#*:*:}
        if printf '%s\n' "${code%%//*}" | grep -qE "$PATTERN"; then printf '%s\n' "$hit"; fi
    done || true)
if [ -n "$hits" ]; then
    echo "The C library's trigonometry differs between platforms in its last bits; use engine/math/ instead:" >&2
    echo "$hits" >&2
    status=1
fi

if [ -n "$BIN" ]; then
    imports=$(nm -D --undefined-only "$BIN" | grep -E "[[:space:]]U[[:space:]]+(${FUNCS})(@|$)" || true)
    if [ -n "$imports" ]; then
        echo "$BIN imports trigonometry from the C library (a GLM or Bullet inline function, or a call the source check missed):" >&2
        echo "$imports" >&2
        status=1
    fi
fi
exit $status
