#pragma once
// SimpleSubjectExtensions: a UI button's clicks as a plain callback or as a
// SimpleSubject.
//
//   auto handle = SimpleSubjectExtensions::SimpleSubscribe(*button, [] { ... });
//   handle->Dispose();                      // the caller ends it
//
//   auto clicked = SimpleSubjectExtensions::OnClickAsSimpleSubject(*button);
//   clicked->Subscribe([] { ... });         // one call per click, until the
//                                           // button's object is destroyed
#include <functional>
#include <memory>

#include "core/views/SimpleSubject.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"

namespace Tessel::Core {

class SimpleSubjectExtensions {
public:
    SimpleSubjectExtensions() = delete;

    /// Calls `action` on every click until the returned handle is disposed (or the
    /// button is destroyed). Nothing else ends it.
    static engine::rx::Disposable SimpleSubscribe(engine::Button& button, std::function<void()> action);
    /// The same as SimpleSubscribe.
    static engine::rx::Disposable OnClickAsSimpleObservable(engine::Button& button, std::function<void()> action);
    /// A new subject that fires on every click until the button's scene object is
    /// destroyed. The button's click stream shares ownership of the subject, so
    /// subscribing without keeping the returned pointer works.
    static std::shared_ptr<SimpleSubject> OnClickAsSimpleSubject(engine::Button& button);
};

} // namespace Tessel::Core
