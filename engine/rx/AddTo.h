#pragma once
// Tying a subscription to a scene object: the handle is disposed when the object
// is destroyed, or at once when the object is already gone.
//
//   AddTo(view.OnDispose().Subscribe([] { ... }), gameObject);
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/rx/Disposable.h"

namespace engine::rx {

/// Returns `handle`, so that calls chain.
Disposable AddTo(Disposable handle, const Ref<GameObject>& object);
Disposable AddTo(Disposable handle, const Component& component);

} // namespace engine::rx
