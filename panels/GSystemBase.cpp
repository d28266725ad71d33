#include "panels/GSystemBase.h"

#include "engine/object/FieldVisitor.h"

namespace Velkin {

void GSystemBase::Awake() {
    SingletonMono<GSystemBase>::Awake();
    if (InputManager* input = inputManager.Get()) input->Init();
}

void GSystemBase::Reflect(engine::FieldVisitor& v) {
    SingletonMono<GSystemBase>::Reflect(v);
    v("inputManager", inputManager);
}

} // namespace Velkin
