#pragma once
// A value that tells its subscribers when it changes.
//
//   engine::rx::ReactiveProperty<int> coin{0};
//   auto handle = coin.Subscribe([](const int& value) { label.SetText(value); });
//   // the callback has already run once with 0
//   coin.SetValue(coin.Value() + 1);   // runs it with 1
//   coin.SetValue(1);                  // same value: no call
//
// Subscribe delivers the current value at once, then every change. Changes
// are compared with operator==. Delivery is synchronous and follows the rules
// of Subject (engine/rx/Subject.h); a subscriber that sets the value during a
// delivery starts a nested delivery of the newer value, so subscribers later
// in the list see the newer value before the older one.
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine::rx {

template <class T> class ReactiveProperty {
public:
    ReactiveProperty() : value() {}
    explicit ReactiveProperty(T initial) : value(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return value; }

    /// Stores `newValue`; notifies the subscribers only if it differs from the current value.
    void SetValue(const T& newValue) {
        if (value == newValue) return;
        value = newValue;
        // A copy: a subscriber may change the property while later ones still run.
        const T current = value;
        changes.OnNext(current);
    }

    /// Calls `onValue` with the current value before returning, then on every
    /// change until the handle is disposed.
    Disposable Subscribe(std::function<void(const T&)> onValue) {
        if (!onValue) return EmptyDisposable();
        // One shared callback, so that state captured by value is the same for
        // the first call and the later ones.
        auto callback = std::make_shared<std::function<void(const T&)>>(std::move(onValue));
        // Subscribed before the first call, so a change made inside it is not lost.
        Disposable handle = changes.Subscribe([callback](const T& v) { (*callback)(v); });
        const T current = value;
        (*callback)(current);
        return handle;
    }

    bool HasObservers() const { return changes.HasObservers(); }

private:
    T value;
    Subject<T> changes;
};

} // namespace engine::rx
