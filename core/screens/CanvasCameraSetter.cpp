#include "core/screens/CanvasCameraSetter.h"

#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"

namespace Tessel::Core {

thread_local engine::Ref<CanvasCameraSetter> CanvasCameraSetter::instance;

void CanvasCameraSetter::Awake() {
    canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    if (canvas) canvas->worldCamera = primaryCamera;
    instance = engine::Ref<CanvasCameraSetter>(this);
}

void CanvasCameraSetter::SetCamera(engine::Camera* camera) {
    if (canvas) canvas->worldCamera = engine::Ref<engine::Camera>(camera);
}

void CanvasCameraSetter::UnsetCamera() {
    if (canvas) canvas->worldCamera = primaryCamera;
}

void CanvasCameraSetter::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("primaryCamera", primaryCamera);
}

} // namespace Tessel::Core
