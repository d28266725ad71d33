#include "engine/rx/AddTo.h"

namespace engine::rx {

Disposable AddTo(Disposable handle, const Ref<GameObject>& object) {
    if (!handle) return handle;
    GameObject* o = object.Get();
    if (!o || !o->GetScene()) {
        handle->Dispose();
        return handle;
    }
    // The listener keeps the handle: callers commonly drop theirs right away.
    o->AddDestroyListener([handle] { handle->Dispose(); });
    return handle;
}

Disposable AddTo(Disposable handle, const Component& component) {
    return AddTo(std::move(handle), Ref<GameObject>(&component.GetGameObject()));
}

} // namespace engine::rx
