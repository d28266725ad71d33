#include "engine/object/Behaviour.h"

#include <algorithm>

#include "engine/data/GuardedCall.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

Behaviour::~Behaviour() {
    for (auto& slot : routines) slot->Finish();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (Scene* scene = GetGameObject().GetScene()) scene->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && GetGameObject().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    Scene* scene = GetGameObject().GetScene();
    if (!scene || !GetGameObject().ActiveInHierarchy()) {
        Log::Error("a routine cannot start on ", Describe(), ": its object is not active in the scene");
        return {};
    }
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [](const std::shared_ptr<RoutineSlot>& s) { return s->isDone; }),
        routines.end());
    auto slot = std::make_shared<RoutineSlot>();
    slot->handle = routine.Release();
    slot->owner = Ref<Behaviour>(this);
    RoutineHandle handle(slot);
    std::string owner = Describe();
    Ref<Behaviour> alive(this);
    slot->isRunning = true;
    bool done = false;
    if (!LoggedCall([&] { done = Routine::Begin(slot->handle); }, "routine of ", owner)) done = true;
    slot->isRunning = false;
    if (done || !alive) {
        slot->Finish();
        return handle;
    }
    routines.push_back(slot);
    scene->AddRoutine(slot);
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (auto slot = handle.slot.lock()) slot->Finish();
}

void Behaviour::StopAllRoutines() {
    for (auto& slot : routines) slot->Finish();
    routines.clear();
}

void Behaviour::Reflect(FieldVisitor& v) { v("enabled", enabled); }

void Behaviour::OnRenderImage(RenderTexture&, RenderTexture&) {}

void LifecycleCalls::TriggerEnter(Behaviour& b, Collider& other) {
    Scene::Guarded(b, "OnTriggerEnter", [&] { b.OnTriggerEnter(other); });
}

void LifecycleCalls::TriggerExit(Behaviour& b, Collider& other) {
    Scene::Guarded(b, "OnTriggerExit", [&] { b.OnTriggerExit(other); });
}

void LifecycleCalls::RenderImage(Behaviour& b, RenderTexture& source, RenderTexture& destination) {
    Scene::Guarded(b, "OnRenderImage", [&] { b.OnRenderImage(source, destination); });
}

} // namespace engine
