// The small effects and the height fog on the null renderer: the shine's sweep
// values, the zoom-in, the sideways offset, the confetti's play / stop, and the
// fog pass's depth request and matrix.
#include <cmath>

#include <gtest/gtest.h>

#include "Scripts/scenery/ConfettiView.h"
#include "Scripts/GameRegistration.h"
#include "Scripts/scenery/PostProcessHeightFog.h"
#include "Scripts/scenery/RandomX.h"
#include "Scripts/scenery/SceneryRegistration.h"
#include "Scripts/scenery/ShiningEffect.h"
#include "Scripts/scenery/ZoomInAwake.h"
#include "engine/loop/Application.h"
#include "engine/object/Scene.h"
#include "engine/data/Random.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicMaterial.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        RegisterSceneryTypes();
    }
    engine::Scene& Scene() { return app.GetScene(); }
    void Frames(int n) { app.RunFrames(n); }

    engine::Application app{engine::Application::Settings{}};
};

TEST_F(EffectsTest, ShineSweepsTheSharedMaterialAndStartsOverAfterTwoAndAHalfSeconds) {
    auto shared = std::make_shared<engine::Material>("UI/Shine");
    ShiningEffect* shines[2];
    for (auto*& shine : shines) {
        engine::GameObject& o = Scene().CreateGameObject("Button", nullptr, true);
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::GraphicMaterial>()->material = shared;
        shine = o.AddComponent<ShiningEffect>();
    }
    Frames(1);
    EXPECT_EQ(shines[0]->thisMat, shared) << "the image's own material, not a copy";
    // Both add a frame each: the shared value is the last writer's.
    EXPECT_FLOAT_EQ(shared->GetFloat("_ShineLocation"), static_cast<float>(FRAME));
    std::vector<float> written;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        written.push_back(shared->GetFloat("_ShineLocation"));
    }
    auto drop = std::adjacent_find(written.begin(), written.end(), [](float a, float b) { return b < a; });
    ASSERT_NE(drop, written.end()) << "the sweep starts over";
    EXPECT_GT(*drop, 2.5f);
    EXPECT_LT(*drop, 2.5f + static_cast<float>(FRAME) + 1e-4f);
    EXPECT_NEAR(*(drop + 1), FRAME, 1e-5) << "the frame after the reset writes that frame's length";
}

TEST_F(EffectsTest, ZoomInGrowsFromNothingToFullSizeInItsDuration) {
    engine::GameObject& o = Scene().CreateGameObject("Panel");
    o.GetTransform().SetLocalScale({3, 3, 3});
    auto* zoom = o.AddComponent<ZoomInAwake>();
    EXPECT_EQ(zoom->duration, 0.5f);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.0f));
    Frames(15);
    float half = o.GetTransform().LocalScale().x;
    EXPECT_GT(half, 0.1f);
    EXPECT_LT(half, 0.9f);
    Frames(16);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(EffectsTest, RandomXMovesSidewaysWithinItsRangeKeepingHeightAndDepth) {
    for (float maxX : {0.0f, 0.5f, 3.0f}) {
        for (int k = 0; k < 20; ++k) {
            auto object = std::make_unique<engine::GameObject>("Coin");
            object->GetTransform().SetPosition({7, 2, 9});
            object->AddComponent<RandomX>()->maxX = maxX;
            engine::GameObject& o = Scene().Adopt(std::move(object), nullptr);
            glm::vec3 p = o.GetTransform().Position();
            EXPECT_GE(p.x, -maxX);
            EXPECT_LE(p.x, maxX);
            EXPECT_EQ(p.y, 2.0f);
            EXPECT_EQ(p.z, 9.0f);
        }
    }
}

TEST_F(EffectsTest, WinPanelShinesOnItsStarsAndNextButtonAndZoomsItsTitleIn) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    auto panel = engine::Prefab::LoadFromResources("Prefabs/GUI/UIWin");
    ASSERT_NE(panel, nullptr);
    engine::GameObject& win = panel->Instantiate();
    engine::Transform* title = win.GetTransform().Find("Card/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetGameObject().GetComponent<ZoomInAwake>(), nullptr);
    EXPECT_EQ(title->LocalScale(), glm::vec3(0.0f)) << "the title starts from nothing";
    std::shared_ptr<engine::Material> shared;
    for (const char* path : {"Card/Stars", "Card/NextButton/Face"}) {
        engine::Transform* t = win.GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_NE(t->GetGameObject().GetComponent<ShiningEffect>(), nullptr) << path;
        auto* material = t->GetGameObject().GetComponent<engine::GraphicMaterial>();
        ASSERT_TRUE(material && material->material) << path;
        EXPECT_EQ(material->material->Shader(), "UI/Shine") << path;
        if (shared) {
            EXPECT_EQ(material->material, shared) << "both sweep in step";
        }
        shared = material->material;
    }
    Frames(30);
    EXPECT_EQ(title->LocalScale(), glm::vec3(1.0f)) << "full size within half a second";
    EXPECT_NEAR(shared->GetFloat("_ShineLocation"), 30 * FRAME, 1e-4) << "the sweep advances";
}

TEST_F(EffectsTest, ConfettiIsMadeStoppedAndPlaysAndStopsEveryEmitterWithItsChildren) {
    engine::GameObject& root = Scene().CreateGameObject("Confetti");
    std::vector<engine::ParticleSystem*> emitters;
    for (const char* name : {"Left", "Right"}) {
        engine::GameObject& e = Scene().CreateGameObject(name, &root.GetTransform());
        auto* ps = e.AddComponent<engine::ParticleSystem>();
        ps->rateOverTime = 50;
        engine::GameObject& child = Scene().CreateGameObject("Glitter", &e.GetTransform());
        child.AddComponent<engine::ParticleSystem>();
        emitters.push_back(ps);
    }
    auto object = std::make_unique<engine::GameObject>("View");
    auto* view = object->AddComponent<ConfettiView>();
    for (auto* e : emitters) view->confetties.emplace_back(e);
    Scene().Adopt(std::move(object), nullptr);
    for (auto* e : emitters) {
        EXPECT_FALSE(e->IsPlaying()) << "stopped when the view is created";
        EXPECT_FALSE(e->GetComponentsInChildren<engine::ParticleSystem>()[1]->IsPlaying());
    }
    view->PlayConfetti();
    Frames(10);
    for (auto* e : emitters) {
        EXPECT_TRUE(e->GetComponentsInChildren<engine::ParticleSystem>()[1]->IsPlaying());
        EXPECT_GT(e->ParticleCount(), 0);
    }
    int alive = emitters[0]->ParticleCount();
    view->StopConfetti();
    EXPECT_FALSE(emitters[0]->IsEmitting());
    EXPECT_EQ(emitters[0]->ParticleCount(), alive) << "live particles finish their lives";

    ConfettiView empty;
    empty.PlayConfetti();
    empty.StopConfetti();
}

TEST_F(EffectsTest, HeightFogAsksForDepthAndHandsTheInverseViewProjectionToItsPass) {
    auto rendering = engine::RenderSystem::Install(app.GetRuntime());
    engine::GameObject& o = Scene().CreateGameObject("Main Camera");
    o.GetTransform().SetPosition({0, 7, -9});
    o.GetTransform().SetEulerAngles({28, 0, 0});
    auto* camera = o.AddComponent<engine::Camera>();
    camera->depthTextureMode = engine::DepthTextureMode::DepthNormals;
    auto* fog = o.AddComponent<PostProcessHeightFog>();
    fog->camera = engine::Ref<engine::Camera>(camera);
    fog->material = std::make_shared<engine::Material>("Hidden/HeightFog");
    Frames(2);
    EXPECT_TRUE(engine::HasFlag(camera->depthTextureMode, engine::DepthTextureMode::Depth));
    EXPECT_TRUE(engine::HasFlag(camera->depthTextureMode, engine::DepthTextureMode::DepthNormals)) << "kept";
    EXPECT_EQ(rendering->GetRenderer().Stats().blits, 1) << "one full-screen pass a frame";

    glm::mat4 expected = glm::inverse(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    glm::mat4 got = fog->material->GetMatrix("_Matrix_Inv_VP");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], expected[c][r], 1e-4f);
    // A point in front of the camera goes to clip space and back.
    glm::vec4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * glm::vec4(1, 2, 10, 1);
    glm::vec4 world = got * (clip / clip.w);
    EXPECT_NEAR(world.y / world.w, 2.0f, 1e-3f);
}

} // namespace
