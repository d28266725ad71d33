#pragma once
// A group of handles disposed together, e.g. every subscription of one view.
//
//   engine::rx::CompositeDisposable subscriptions;
//   subscriptions.Add(subject.Subscribe(...));
//   subscriptions.Add(engine::rx::TimerQueue::Main().Interval(1.0, ...));
//   ...
//   subscriptions.Dispose();   // ends all of them, in the order they were added
//
// Once disposed the group stays disposed: a handle added later is disposed at
// once. Destroying the group does not dispose its members (as with every
// Disposable, call Dispose to end them).
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <vector>

namespace engine::rx {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    /// Adds `item` (null is ignored). If the group is already disposed, `item`
    /// is disposed at once and not kept.
    void Add(Disposable item);
    /// Removes the first occurrence of `item` and disposes it; returns whether
    /// it was a member.
    bool Remove(const Disposable& item);
    /// Disposes and removes every member but leaves the group usable.
    void Clear();
    /// Disposes every member once, in insertion order, and marks the group
    /// disposed. Later calls do nothing.
    void Dispose() override;

    std::size_t Count() const { return items.size(); }
    bool IsDisposed() const { return isDisposed; }

private:
    std::vector<Disposable> items;
    bool isDisposed = false;
};

} // namespace engine::rx
