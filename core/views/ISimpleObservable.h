#pragma once
// ISimpleObservable: the one-method face of a parameterless event.
//
//   rx::Disposable handle = observable.Subscribe([] { ... });
//   handle->Dispose();   // no more calls to this action
//
// Implemented by SimpleSubject; take an ISimpleObservable& where a caller should
// only listen, never fire.
#include <functional>

#include "engine/rx/Disposable.h"

namespace Tessel::Core {

class ISimpleObservable {
public:
    virtual ~ISimpleObservable() = default;

    /// Calls `action` on every later event until the returned handle is disposed.
    /// The handle is never null.
    virtual engine::rx::Disposable Subscribe(std::function<void()> action) = 0;
};

} // namespace Tessel::Core
