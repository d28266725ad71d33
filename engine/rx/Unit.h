#pragma once
// The value of a stream that only says "something happened": Subject<Unit> is
// a parameterless event (a button's click, a view's disposal).

namespace engine::rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

} // namespace engine::rx
