#pragma once
// A fresh game world per test: the real templates and scene, an in-memory
// preference store, and every static of the game reset.
#include <memory>

#include <gtest/gtest.h>

#include "Scripts/GameRegistration.h"
#include "Scripts/Main.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "core/sound/SoundManager.h"
#include "engine/loop/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"
#include "panels/GUIManager.h"
#include "scenario/GameSession.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        scenario::GameSession::ResetGameStatics();
        app = std::make_unique<engine::Application>(engine::Application::Settings{});
    }
    void TearDown() override { app.reset(); }

    /// Loads the real start scene (the boot runs its creation step inside).
    void Boot() {
        app->LoadStartScene([](engine::Scene& scene) { ASSERT_TRUE(engine::LoadSceneTemplate(scene, "Scenes/Start")); });
    }
    /// A boot component with settings applied before it wakes.
    Main& BootWith(bool isDebug, int debugStage) {
        auto object = std::make_unique<engine::GameObject>("Main");
        Main* main = object->AddComponent<Main>();
        main->isDebug = isDebug;
        main->debugStage = debugStage;
        app->GetScene().Adopt(std::move(object), nullptr);
        return *main;
    }
    void Frames(int n) { app->RunFrames(n); }
    engine::Scene& Scene() { return app->GetScene(); }

    std::unique_ptr<engine::Application> app;
};
