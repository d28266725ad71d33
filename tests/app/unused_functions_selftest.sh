#!/usr/bin/env bash
# The unused-function check on a small tree whose answer is known: it names the
# uncalled function, the uncalled overload and the free function, and not the
# called one, the overload that is called, an override called through its base,
# a template member called through an instantiation, a constructor template or a
# private function; a function that only calls itself counts as uncalled. Tests count as users unless
# --without-tests; an allowed function that gained a caller is stale.
#   unused_functions_selftest.sh PYTHON TOOL
set -euo pipefail
python=$1
tool=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine" "$tree/tests" "$tree/build"

cat >"$tree/engine/Shape.h" <<'EOF'
#pragma once
namespace engine {
class Shape {
public:
    virtual ~Shape() = default;
    void Used();
    void Unused();
    void Scale(int by);
    void Scale(double by);
    virtual void Draw();
    template <class T> T Get() const { return T{}; }
    void OnlyTested();
    void CallsItself(int n);

private:
    void Hidden();
};
class Circle : public Shape {
public:
    Circle() = default;
    template <class U> explicit Circle(const U&) {}
    void Draw() override;
};
int Free();
} // namespace engine
EOF
cat >"$tree/engine/Shape.cpp" <<'EOF'
#include "engine/Shape.h"
namespace engine {
void Shape::Used() { Scale(1); Hidden(); }
void Shape::Unused() {}
void Shape::Scale(int) {}
void Shape::Scale(double) {}
void Shape::Draw() {}
void Shape::OnlyTested() {}
void Shape::CallsItself(int n) { if (n > 0) CallsItself(n - 1); }
void Shape::Hidden() {}
void Circle::Draw() {}
int Free() { return 1; }
} // namespace engine
EOF
cat >"$tree/engine/User.cpp" <<'EOF'
#include "engine/Shape.h"
int Use(engine::Shape& shape) {
    shape.Used();
    shape.Draw();
    return shape.Get<int>();
}
EOF
cat >"$tree/tests/ShapeTest.cpp" <<'EOF'
#include "engine/Shape.h"
void Check(engine::Shape& shape) { shape.OnlyTested(); }
EOF
{
    echo "["
    first=1
    for source in engine/Shape.cpp engine/User.cpp tests/ShapeTest.cpp; do
        [ $first = 1 ] || echo ","
        first=0
        printf '{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -I%s -c %s"}' \
            "$tree/build" "$tree/$source" "$tree" "$tree/$source"
    done
    echo "]"
} >"$tree/build/compile_commands.json"

fail=0
expect() { # expect NAME EXIT-STATUS EXPECTED-OUTPUT ARGUMENTS...
    local name=$1 status=$2 expected=$3
    shift 3
    local out rc=0
    out=$("$python" "$tool" "$tree/build" --source "$tree" -j 2 "$@" 2>&1) || rc=$?
    if [ "$rc" = 77 ]; then
        echo "skipped: $out"
        exit 77
    fi
    if [ "$rc" != "$status" ] || [ "$out" != "$expected" ]; then
        echo "FAIL $name: exit $rc (expected $status)"
        diff <(echo "$expected") <(echo "$out") || true
        fail=1
    fi
}

unused="engine/Shape.h:7:10: engine::Shape::Unused()
engine/Shape.h:9:10: engine::Shape::Scale(double)
engine/Shape.h:13:10: engine::Shape::CallsItself(int)
engine/Shape.h:24:5: engine::Free()"
expect "tests count" 1 "$unused"

expect "without tests" 1 "engine/Shape.h:7:10: engine::Shape::Unused()
engine/Shape.h:9:10: engine::Shape::Scale(double)
engine/Shape.h:12:10: engine::Shape::OnlyTested() (tests only)
engine/Shape.h:13:10: engine::Shape::CallsItself(int)
engine/Shape.h:24:5: engine::Free()" --without-tests

cat >"$tree/allow" <<'EOF'
# kept on purpose
engine::Shape::CallsItself(int)  # recursion only
engine::Free()
engine::Shape::Unused()
engine::Shape::Scale(double)
EOF
expect "all allowed" 0 "11 functions declared, none unused (4 allowed)" --allow "$tree/allow"

echo "engine::Shape::Used()  # has a caller now" >>"$tree/allow"
expect "stale entry" 1 "$tree/allow:6: engine::Shape::Used() is allowed but no longer declared or now used" --allow "$tree/allow"

exit $fail
