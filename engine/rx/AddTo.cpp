#include "engine/rx/AddTo.h"

namespace engine::rx {

Disposable AddTo(Disposable handle, const Ref<GameObject>& object) {
    if (!handle) return handle;
    GameObject* o = object.Get();
    if (!o || !o->GetScene()) {
        handle->Dispose();
        return handle;
    }
    std::weak_ptr<IDisposable> weak = handle;
    o->AddDestroyListener([weak] {
        if (auto h = weak.lock()) h->Dispose();
    });
    return handle;
}

Disposable AddTo(Disposable handle, const Component& component) {
    return AddTo(std::move(handle), Ref<GameObject>(&component.GetGameObject()));
}

} // namespace engine::rx
