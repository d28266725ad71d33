#include "core/timers/RoutineHandler.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

RoutineHandler& RoutineHandler::instance() {
    if (!m_Instance) {
        engine::GameObject& host = engine::Scene::Current().CreateGameObject("RoutineHandler");
        m_Instance = engine::Ref<RoutineHandler>(host.AddComponent<RoutineHandler>());
    }
    return *m_Instance;
}

engine::RoutineHandle RoutineHandler::StartStaticRoutine(engine::Routine routine) {
    return instance().StartRoutine(std::move(routine));
}

void RoutineHandler::OnDisable() {
    if (RoutineHandler* host = m_Instance.Get()) engine::Destroy(host->GetGameObject());
}
