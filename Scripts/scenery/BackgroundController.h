#pragma once
// BackgroundController: put in the start scene, it builds one field of towers
// (a BackgroundStage from its template) under itself before its first frame.
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class Prefab;
}
class BackgroundStage;

class BackgroundController : public engine::Behaviour {
public:
    /// The stage template; set in the scene.
    std::shared_ptr<engine::Prefab> backgroundStage;

    /// The most recently created controller (null once it is destroyed).
    static BackgroundController* Instance() { return instance.Get(); }

    /// Instantiates the stage under this object at the world origin and fills it
    /// for a road of 800 units. Returns the stage (null when the template is missing).
    BackgroundStage* CreateOneBackgoundStage();

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    static thread_local engine::Ref<BackgroundController> instance;
};
