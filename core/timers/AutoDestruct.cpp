#include "core/timers/AutoDestruct.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/FieldVisitor.h"

void AutoDestruct::OnEnable() {
    StopAllRoutines();
    StartRoutine(DestructLater());
}

engine::Routine AutoDestruct::DestructLater() {
    co_await engine::WaitSeconds(_lifeTime);
    if (_hideOnDestruct)
        GetGameObject().SetActive(false);
    else
        engine::Destroy(GetGameObject());
}

void AutoDestruct::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("_lifeTime", _lifeTime);
    v("_hideOnDestruct", _hideOnDestruct);
}
