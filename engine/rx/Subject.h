#pragma once
// A hot, synchronous event stream.
//
//   engine::rx::Subject<int> scored;
//   engine::rx::Disposable handle = scored.Subscribe([](const int& points) { ... });
//   scored.OnNext(10);        // every current subscriber has run when this returns
//   handle->Dispose();        // ends only this subscription
//
//   engine::rx::Subject<engine::rx::Unit> clicked;   // a parameterless event
//   clicked.Subscribe([] { ... });
//   clicked.OnNext();
//
// Delivery order is subscription order. During a delivery a subscriber may
// dispose itself or any other subscription (a disposed subscriber that has not
// been reached yet is skipped), subscribe new observers (they receive only
// values sent after their subscription) or send another value: that nested
// value is delivered to every current subscriber first, then the outer
// delivery goes on with the subscribers it has not reached yet.
//
// The subject owns its subscribers' callbacks; a subscription handle holds the
// subject weakly, so handles may outlive the subject (disposing them then does
// nothing). Destroying the subject inside one of its own callbacks is allowed:
// the delivery in progress finishes first. Exceptions thrown by a subscriber
// propagate out of OnNext. Single-threaded (main thread) only.
#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::rx {

template <class T> class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Subject() : state(std::make_shared<State>()) {}
    // Subscriptions point at this subject's state; copying or moving a subject
    // would make that ambiguous, so subjects stay where they are made.
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Sends `value` to every current subscriber, synchronously. Ignored after OnCompleted.
    void OnNext(const T& value) {
        if (state->isCompleted) return;
        std::shared_ptr<State> keep = state; // the subject may be destroyed by a subscriber
        DeliveryScope scope(*keep);
        // Only those subscribed when the delivery began; entries are never
        // erased while a delivery runs, so the indices stay valid.
        const std::size_t count = keep->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = keep->entries[i].get();
            if (entry->isActive) entry->onNext(value);
        }
    }

    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

    /// Ends the stream: every current subscriber's onCompleted runs once (in
    /// subscription order) and all subscriptions end. Later values are
    /// ignored; later subscribers get onCompleted at once. Idempotent.
    void OnCompleted() {
        if (state->isCompleted) return;
        state->isCompleted = true;
        std::shared_ptr<State> keep = state;
        DeliveryScope scope(*keep);
        const std::size_t count = keep->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = keep->entries[i].get();
            if (!entry->isActive) continue;
            Deactivate(*keep, *entry);
            if (entry->onCompleted) entry->onCompleted();
        }
    }

    /// Subscribes `onNext` (and optionally `onCompleted`). The returned handle
    /// ends this subscription only; it is never null. An empty `onNext` gives
    /// a handle that does nothing.
    Disposable Subscribe(Observer onNext, std::function<void()> onCompleted = {}) {
        if (state->isCompleted) {
            if (onCompleted) onCompleted();
            return EmptyDisposable();
        }
        if (!onNext) return EmptyDisposable();
        auto entry = std::make_shared<Entry>();
        entry->onNext = std::move(onNext);
        entry->onCompleted = std::move(onCompleted);
        state->entries.push_back(entry);
        ++state->activeCount;
        return std::make_shared<Subscription>(state, entry);
    }

    /// For Subject<Unit>: subscribe a callback that takes no argument.
    Disposable Subscribe(std::function<void()> onNext, std::function<void()> onCompleted = {}) requires std::is_same_v<T, Unit> {
        if (!onNext) return Subscribe(Observer{}, std::move(onCompleted));
        return Subscribe([callback = std::move(onNext)](const Unit&) { callback(); }, std::move(onCompleted));
    }

    bool HasObservers() const { return state->activeCount > 0; }
    bool IsCompleted() const { return state->isCompleted; }

private:
    struct Entry {
        Observer onNext;
        std::function<void()> onCompleted;
        bool isActive = true;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::size_t activeCount = 0;
        int deliveryDepth = 0;
        bool hasInactive = false;
        bool isCompleted = false;
    };

    static void Deactivate(State& s, Entry& entry) {
        entry.isActive = false;
        --s.activeCount;
        s.hasInactive = true;
    }

    // Drops inactive entries. Their callbacks are destroyed only after the
    // list is consistent again, because a destructor of a captured object may
    // itself subscribe or dispose.
    static void Compact(State& s) {
        if (s.deliveryDepth > 0 || !s.hasInactive) return;
        s.hasInactive = false;
        std::vector<std::shared_ptr<Entry>> dead;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (s.entries[i]->isActive)
                s.entries[kept++] = std::move(s.entries[i]);
            else
                dead.push_back(std::move(s.entries[i]));
        }
        s.entries.resize(kept);
    }

    class DeliveryScope {
    public:
        explicit DeliveryScope(State& s) : s(s) { ++s.deliveryDepth; }
        ~DeliveryScope() {
            --s.deliveryDepth;
            Compact(s);
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        State& s;
    };

    class Subscription final : public IDisposable {
    public:
        Subscription(std::weak_ptr<State> state, std::weak_ptr<Entry> entry) : state(std::move(state)), entry(std::move(entry)) {}

        void Dispose() override {
            std::shared_ptr<Entry> target = entry.lock();
            std::shared_ptr<State> owner = state.lock();
            if (!target || !owner || !target->isActive) return;
            Deactivate(*owner, *target);
            target.reset();
            Compact(*owner); // deferred while a delivery runs: the callback may be the one running
        }

    private:
        std::weak_ptr<State> state;
        std::weak_ptr<Entry> entry;
    };

    std::shared_ptr<State> state;
};

} // namespace engine::rx
