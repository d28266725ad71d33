#pragma once
// Main: the boot component of the start scene. It switches to the stored
// progress, starts the social SDK, makes the game view for the current stage and
// re-creates it every time the current one is disposed.
#include <memory>

#include "engine/object/Behaviour.h"

namespace Project {
class PlayerDataManager;
}

class Main : public engine::Behaviour {
public:
    bool isDebug = false;
    int debugStage = 1;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void InstantiateStage();
    static void SocialStep();

    std::shared_ptr<Project::PlayerDataManager> playerDataManager;
};
