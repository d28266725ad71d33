#include "core/AutoDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"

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
