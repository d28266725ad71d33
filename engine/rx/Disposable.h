#pragma once
// Handles that end something: a subscription, a pending timer, a group of both.
//
//   engine::rx::Disposable handle = engine::rx::MakeDisposable([] { ... });
//   handle->Dispose();   // runs the action
//   handle->Dispose();   // does nothing
//
// Dropping the last copy of a Disposable does NOT dispose it: a subscription
// whose handle is thrown away stays alive for as long as its source does. Keep
// the handle, or gather it in a CompositeDisposable, to be able to end it.
#include <functional>
#include <memory>

namespace engine::rx {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    /// Ends what the handle stands for. Must be idempotent: only the first call acts.
    virtual void Dispose() = 0;
};

using Disposable = std::shared_ptr<IDisposable>;

/// A handle that runs `action` on its first Dispose (not at all if never
/// disposed). The action is released right after it ran. An empty action gives
/// a handle whose Dispose does nothing.
Disposable MakeDisposable(std::function<void()> action);

/// A handle whose Dispose does nothing; what a source returns when there is
/// nothing to end (for example a subscription to a completed subject).
Disposable EmptyDisposable();

} // namespace engine::rx
