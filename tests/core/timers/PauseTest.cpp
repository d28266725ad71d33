// Pausable, AutoDestruct and RoutineHandler in a running world.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/timers/AutoDestruct.h"
#include "core/timers/Pausable.h"
#include "core/timers/RoutineHandler.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/GraphicMaterial.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/Spline.h"

namespace {

class Counter : public engine::Behaviour {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class PauseTest : public ::testing::Test {
protected:
    engine::Scene& Scene() { return runtime.GetScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(0.02);
    }
    /// Bodies are placed apart so that they never touch.
    engine::Rigidbody& FallingBody(const std::string& name, engine::Transform* parent) {
        engine::GameObject& o = Scene().CreateGameObject(name, parent);
        o.GetTransform().SetPosition({10.0f * static_cast<float>(bodies++), 100, 0});
        o.AddComponent<engine::SphereCollider>();
        return *o.AddComponent<engine::Rigidbody>();
    }

    int bodies = 0;
    engine::Runtime runtime;
    std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::Install(runtime);
};

TEST_F(PauseTest, PauseFreezesBodiesAndScriptsAndResumeGivesTheirMotionBack) {
    engine::GameObject& holder = Scene().CreateGameObject("Holder");
    auto* pausable = holder.AddComponent<Pausable>();
    engine::Rigidbody& body = FallingBody("Body", &holder.GetTransform());
    auto* script = body.GetGameObject().AddComponent<Counter>();
    auto* sparks = body.GetGameObject().AddComponent<engine::ParticleSystem>();
    engine::Rigidbody& keptBody = FallingBody("Kept", &holder.GetTransform());
    engine::GameObject& kept = keptBody.GetGameObject();
    auto* keptScript = kept.AddComponent<Counter>();
    auto* keptChildScript = Scene().CreateGameObject("KeptChild", &kept.GetTransform()).AddComponent<Counter>();
    pausable->ignoreObjects = {engine::Ref<engine::GameObject>(&kept)};
    Frames(10);
    glm::vec3 velocity = body.Velocity();
    ASSERT_LT(velocity.y, -1.0f);

    pausable->pausing = true;
    Frames(1);
    EXPECT_TRUE(pausable->IsPaused());
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FALSE(script->Enabled());
    EXPECT_TRUE(body.Enabled()) << "bodies are put to sleep, not disabled";
    EXPECT_TRUE(body.GetGameObject().GetComponent<engine::SphereCollider>()->Enabled());
    EXPECT_TRUE(keptScript->Enabled()) << "an ignored object's own behaviours keep running";
    EXPECT_FALSE(keptBody.IsSleeping()) << "and so does its own body...";
    EXPECT_FALSE(keptChildScript->Enabled()) << "...but not its children's";
    EXPECT_TRUE(pausable->Enabled());
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_TRUE(sparks->Enabled()) << "particle systems are paused, not disabled";

    float y = body.GetTransform().Position().y;
    int updates = script->updates;
    Frames(20);
    EXPECT_EQ(body.GetTransform().Position().y, y);
    EXPECT_EQ(script->updates, updates);

    pausable->pausing = false;
    Frames(1); // resumed in Update, after this frame's physics step
    EXPECT_FALSE(pausable->IsPaused());
    EXPECT_TRUE(script->Enabled());
    EXPECT_TRUE(keptChildScript->Enabled());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_FALSE(body.IsSleeping());
    // The pause came in the Update after one more physics step than `velocity` saw.
    EXPECT_NEAR(body.Velocity().y, velocity.y - 9.81f * 0.02f, 1e-3f) << "the velocity it had when paused";
    Frames(1);
    EXPECT_LT(body.GetTransform().Position().y, y + velocity.y * 0.02f * 0.9f) << "falls on at that speed";
}

TEST_F(PauseTest, ResumeTouchesOnlyWhatThePauseFroze) {
    engine::GameObject& holder = Scene().CreateGameObject("Holder");
    auto* pausable = holder.AddComponent<Pausable>();
    engine::Rigidbody& asleep = FallingBody("Asleep", &holder.GetTransform());
    asleep.SetUseGravity(false);
    auto* disabled = holder.AddComponent<Counter>();
    disabled->SetEnabled(false);
    Frames(1);
    asleep.Sleep();
    Frames(1);
    ASSERT_TRUE(asleep.IsSleeping());

    pausable->pausing = true;
    Frames(1);
    EXPECT_TRUE(pausable->PausingRigidbodies().empty());
    EXPECT_TRUE(pausable->PausingBehaviours().empty());
    pausable->pausing = false;
    Frames(1);
    EXPECT_TRUE(asleep.IsSleeping()) << "a body asleep before the pause is not woken";
    EXPECT_FALSE(disabled->Enabled());
}

TEST_F(PauseTest, AnimatorsPausedAreExactlyTheAnimatorsResumed) {
    engine::AnimationSystem::Install(runtime);
    std::string why;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({"layers": [{"states": [
        {"name": "Spin", "clip": {"length": 1, "loop": true,
            "curves": [{"property": "localEulerAngles.y", "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}}]}}]}]})"),
                                                           why);
    ASSERT_TRUE(controller) << why;
    engine::GameObject& holder = Scene().CreateGameObject("Holder");
    auto* pausable = holder.AddComponent<Pausable>();
    auto animated = [&](const char* name) {
        auto* a = Scene().CreateGameObject(name, &holder.GetTransform()).AddComponent<engine::Animator>();
        a->SetController(controller);
        return a;
    };
    engine::Animator* running = animated("Running");
    engine::Animator* off = animated("Off");
    off->SetEnabled(false);
    engine::Animator* hidden = animated("Hidden");
    hidden->GetGameObject().SetActive(false);
    Frames(5);
    float before = running->PlaybackTime();
    ASSERT_GT(before, 0.0f);

    pausable->pausing = true;
    Frames(1);
    ASSERT_EQ(pausable->Animators().size(), 1u) << "only the enabled animator of the active subtree";
    EXPECT_EQ(pausable->Animators()[0].Get(), running);
    EXPECT_FALSE(running->Enabled());
    EXPECT_TRUE(pausable->PausingBehaviours().empty()) << "animators are not paused as scripts as well";
    float paused = running->PlaybackTime();
    Frames(10);
    EXPECT_EQ(running->PlaybackTime(), paused) << "a paused animator does not advance";

    pausable->pausing = false;
    Frames(1);
    EXPECT_TRUE(running->Enabled());
    EXPECT_FALSE(off->Enabled()) << "an animator that was off before the pause stays off";
    EXPECT_TRUE(hidden->Enabled());
    Frames(2);
    EXPECT_GT(running->PlaybackTime(), paused);

    Pausable::PauseAnimators(nullptr, true); // no list: nothing
}

TEST_F(PauseTest, AFlagSetAndClearedWithinOneFrameChangesNothing) {
    engine::GameObject& holder = Scene().CreateGameObject("Holder");
    auto* pausable = holder.AddComponent<Pausable>();
    auto* script = holder.AddComponent<Counter>();
    Frames(1);
    pausable->pausing = true;
    pausable->pausing = false;
    Frames(3);
    EXPECT_FALSE(pausable->IsPaused());
    EXPECT_TRUE(script->Enabled());
    EXPECT_EQ(script->updates, 4);
}

TEST(PausableTest, EngineComponentsAreNotScripts) {
    engine::GameObject o("O");
    const std::pair<engine::Behaviour*, const char*> engineOwn[] = {
        {o.AddComponent<engine::Rigidbody>(), "Rigidbody"},
        {o.AddComponent<engine::SphereCollider>(), "SphereCollider"},
        {o.AddComponent<engine::Light>(), "Light"},
        {o.AddComponent<engine::AudioSource>(), "AudioSource"},
        {o.AddComponent<engine::AudioListener>(), "AudioListener"},
        {o.AddComponent<engine::spline::Spline>(), "Spline"},
        {o.AddComponent<engine::Animation>(), "Animation"},
        {o.AddComponent<engine::GraphicMaterial>(), "GraphicMaterial"},
    };
    for (auto& [component, name] : engineOwn) EXPECT_FALSE(Pausable::IsScriptBehaviour(*component)) << name;
    EXPECT_TRUE(Pausable::IsScriptBehaviour(*o.AddComponent<Counter>()));
}

// A pause is for the game's code: the music under the holder plays on through it
// and the light stays on, while the script stops.
TEST_F(PauseTest, APauseLeavesSoundAndLightOnAndStopsOnlyTheScripts) {
    engine::GameObject& holder = Scene().CreateGameObject("Holder");
    auto* pausable = holder.AddComponent<Pausable>();
    engine::GameObject& stage = Scene().CreateGameObject("Stage", &holder.GetTransform());
    auto* light = stage.AddComponent<engine::Light>();
    auto* music = stage.AddComponent<engine::AudioSource>();
    music->SetClip(engine::AudioClip::FromPcm16("loop", 1000, 1, std::vector<std::int16_t>(2000, 100)));
    music->SetLoop(true);
    music->SetPlayOnAwake(false);
    auto* script = stage.AddComponent<Counter>();
    Frames(1);
    music->Play();
    ASSERT_TRUE(music->IsPlaying());

    pausable->pausing = true;
    Frames(2);
    EXPECT_FALSE(script->Enabled());
    EXPECT_TRUE(music->Enabled());
    EXPECT_TRUE(music->IsPlaying()) << "the music plays on through the pause";
    EXPECT_TRUE(light->Enabled()) << "the light shines";
    pausable->pausing = false;
    Frames(1);
    EXPECT_TRUE(script->Enabled());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(light->Enabled());
}

TEST_F(PauseTest, AutoDestructHidesOrDestroysAfterItsLifeTimeFromEachEnable) {
    engine::GameObject& hidden = Scene().CreateGameObject("Hidden");
    engine::Ref<engine::GameObject> hiddenRef(&hidden);
    auto* hide = hidden.AddComponent<AutoDestruct>();
    hide->_hideOnDestruct = true;
    hide->SetEnabled(false);
    hide->SetEnabled(true); // the wait starts with this enable
    auto detached = std::make_unique<engine::GameObject>("Gone");
    detached->AddComponent<AutoDestruct>()->_lifeTime = 0.5f; // set before it wakes
    engine::Ref<engine::GameObject> gone(&Scene().Adopt(std::move(detached), nullptr));

    Frames(24); // 0.48 s
    EXPECT_TRUE(gone);
    Frames(2);
    EXPECT_FALSE(gone) << "destroyed after 0.5 s";
    Frames(47); // 1.46 s
    EXPECT_TRUE(hidden.ActiveSelf());
    Frames(3); // 1.52 s
    EXPECT_FALSE(hidden.ActiveSelf()) << "hidden after 1.5 s";

    hidden.SetActive(true); // enabling again restarts the wait
    Frames(73);
    EXPECT_TRUE(hidden.ActiveSelf());
    Frames(3);
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_TRUE(hiddenRef) << "hidden, never destroyed";
}

engine::Routine CountFrames(int& frames, int until) {
    while (frames < until) {
        ++frames;
        co_await engine::NextFrame();
    }
}

TEST_F(PauseTest, RoutineHandlerHostsRoutinesAndGoesWhenDisabled) {
    int frames = 0;
    RoutineHandler::StartStaticRoutine(CountFrames(frames, 100));
    EXPECT_EQ(frames, 1) << "the first step runs inside the call";
    engine::GameObject* host = Scene().Find("RoutineHandler");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(&RoutineHandler::instance(), host->GetComponent<RoutineHandler>()) << "one host";
    Frames(3);
    EXPECT_EQ(frames, 4);

    RoutineHandler::instance().SetEnabled(false);
    Frames(3);
    EXPECT_EQ(Scene().Find("RoutineHandler"), nullptr);
    EXPECT_EQ(frames, 5) << "its routines ended with it, at the end of the frame it was disabled in";

    int more = 0;
    RoutineHandler::StartStaticRoutine(CountFrames(more, 2));
    Frames(2);
    EXPECT_EQ(more, 2) << "a new host is made on demand";
}

} // namespace
