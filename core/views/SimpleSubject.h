#pragma once
// SimpleSubject: a parameterless event that code fires and others subscribe to.
//
//   SimpleSubject onSave;
//   engine::rx::Disposable handle = onSave.Subscribe([] { ... });
//   onSave.OnNext();      // every current subscriber has run when this returns
//   handle->Dispose();    // ends that subscription only
//
// Delivery is synchronous, in subscription order, with the reactive package's
// re-entrancy rules (a subscriber may dispose handles, subscribe or fire again).
// Handles may outlive the subject; disposing them then does nothing. The subject
// is neither copyable nor movable: subscriptions point at it.
#include <functional>

#include "core/views/ISimpleObservable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Tessel::Core {

class SimpleSubject : public ISimpleObservable {
public:
    SimpleSubject() = default;
    SimpleSubject(const SimpleSubject&) = delete;
    SimpleSubject& operator=(const SimpleSubject&) = delete;

    /// Runs every current subscriber's action before returning.
    void OnNext();
    /// An empty `action` gives a handle that does nothing.
    engine::rx::Disposable Subscribe(std::function<void()> action) override;

private:
    engine::rx::Subject<engine::rx::Unit> hiddenSubject;
};

} // namespace Tessel::Core
