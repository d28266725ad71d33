#pragma once
// Routines: work spread over frames, written as C++20 coroutines.
//
//   Routine FadeOut(Image& image) {
//       for (float t = 0; t < 1; t += Time::DeltaTime()) {
//           image.SetAlpha(1 - t);
//           co_await NextFrame();
//       }
//       co_await WaitSeconds(0.5);   // game time
//       co_await Child(OtherRoutine()); // runs it to its end first
//   }
//   StartRoutine(FadeOut(image));
//
// A routine is started on a Behaviour; its first step runs inside StartRoutine,
// later steps in the routine phase (after Update). It ends when it returns, when
// stopped, or when its behaviour's object is destroyed or deactivated.
#include <exception>
#include <functional>
#include <memory>

#include "engine/object/Coroutine.h"
#include "engine/object/Ref.h"

namespace engine {

class Behaviour;
struct RoutineSlot;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int waitFrame = 0;
        double waitUntil = 0;
        std::function<bool()> predicate;
        Handle child; ///< owned while waiting on it
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        ~promise_type();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle); }
    /// Gives up ownership of the coroutine.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    /// Runs one step if its wait is over (the innermost child first). Returns true
    /// when the routine has finished. Rethrows an exception the routine raised.
    static bool Advance(Handle h);
    /// Runs the first step of a fresh routine.
    static bool Begin(Handle h);

private:
    Handle handle;
};

// --- Awaitables -----------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds; checked once per routine phase.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Runs another routine to its end inside this one (its first step at once).
struct Child {
    Routine routine;
    explicit Child(Routine r) : routine(std::move(r)) {}
    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume();

private:
    Routine::Handle started;
    std::exception_ptr failure;
};

/// A started routine, as StartRoutine returns it. Awaitable: waits for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineSlot> s) : slot(std::move(s)) {}
    /// True once the routine has ended (finished, stopped or its object gone).
    bool IsDone() const;
    bool operator==(const RoutineHandle& other) const;

    bool await_ready() const { return IsDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    friend class Behaviour;
    std::weak_ptr<RoutineSlot> slot;
};

/// One running routine, shared by its behaviour and the scene's routine phase.
struct RoutineSlot {
    Routine::Handle handle;
    Ref<Behaviour> owner;
    bool isRunning = false;
    bool isDone = false;
    void Finish(); ///< destroys the coroutine unless it is running now
    ~RoutineSlot() { Finish(); }
};

} // namespace engine
