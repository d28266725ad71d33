#include "core/views/AbstractView.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace Tessel::Core {

void AbstractView::Dispose() {
    if (disposed) return;
    disposed = true;
    // Deferred to the end of the frame: OnDispose subscribers still see the whole tree.
    engine::GameObject& object = GetGameObject();
    if (engine::Scene* scene = object.GetScene()) scene->Destroy(object);
    // Nothing after this line: a subscriber may destroy this view at once.
    OnDispose().OnNext();
}

} // namespace Tessel::Core
