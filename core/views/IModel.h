#pragma once
// IModel: something that can be disposed and says so, once.
//
//   model.OnDispose().Subscribe([] { ... });   // runs at the first Dispose only
//   model.Dispose();
//   model.Dispose();                           // does nothing
//
// Implemented by AbstractModel (plain objects) and AbstractView (components).
#include "core/views/SimpleSubject.h"
#include "engine/rx/Disposable.h"

namespace Tessel::Core {

class IModel : public engine::rx::IDisposable {
public:
    /// Fires exactly once, inside the first Dispose(). Owned by the model; valid
    /// as long as the model is.
    virtual SimpleSubject& OnDispose() = 0;
};

} // namespace Tessel::Core
