#include "engine/object/Routine.h"

#include "engine/object/Time.h"

namespace engine {

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

namespace {
bool WaitIsOver(Routine::promise_type& p) {
    switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::NextFrame: return Time::FrameCount() > p.waitFrame;
    case Routine::WaitKind::GameTime: return Time::GameTime() >= p.waitUntil;
    case Routine::WaitKind::RealTime: return Time::UnscaledTime() >= p.waitUntil;
    case Routine::WaitKind::Until: return p.predicate();
    case Routine::WaitKind::Child: return false;
    }
    return true;
}

bool Resume(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::None;
    h.resume();
    if (h.promise().exception) {
        auto e = h.promise().exception;
        h.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
    return h.done();
}
} // namespace

bool Routine::Begin(Handle h) { return Resume(h); }

bool Routine::Advance(Handle h) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.wait == WaitKind::Child) {
        bool childDone = true;
        std::exception_ptr childFailure;
        try {
            childDone = Advance(p.child);
        } catch (...) {
            childFailure = std::current_exception();
        }
        if (!childDone && !childFailure) return false;
        p.child.destroy();
        p.child = {};
        if (childFailure) {
            // Delivered to the parent as if the child had thrown inside it.
            p.exception = childFailure;
        }
        p.wait = WaitKind::None;
        if (p.exception) {
            auto e = p.exception;
            p.exception = nullptr;
            std::rethrow_exception(e);
        }
        return Resume(h);
    }
    if (!WaitIsOver(p)) return false;
    return Resume(h);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::NextFrame;
    h.promise().waitFrame = Time::FrameCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::GameTime;
    h.promise().waitUntil = Time::GameTime() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::RealTime;
    h.promise().waitUntil = Time::UnscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().predicate = std::move(predicate);
}

bool Child::await_ready() {
    if (!routine.IsValid()) return true;
    started = routine.Release();
    try {
        if (!Routine::Begin(started)) return false;
    } catch (...) {
        failure = std::current_exception();
    }
    started.destroy();
    started = {};
    return true;
}

void Child::await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Child;
    h.promise().child = started;
    started = {};
}

void Child::await_resume() {
    if (failure) std::rethrow_exception(failure);
}

bool RoutineHandle::IsDone() const {
    auto s = slot.lock();
    return !s || s->isDone;
}

bool RoutineHandle::operator==(const RoutineHandle& other) const {
    return !slot.owner_before(other.slot) && !other.slot.owner_before(slot);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    auto watched = slot;
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().predicate = [watched] {
        auto s = watched.lock();
        return !s || s->isDone;
    };
}

void RoutineSlot::Finish() {
    isDone = true;
    if (handle && !isRunning) {
        handle.destroy();
        handle = {};
    }
}

} // namespace engine
