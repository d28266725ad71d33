// A paused application stands still: a focus loss pushed through the window's
// event path stops game time, fixed steps, physics, Update, routines, timers and
// tweens until focus comes back, and the game then carries on where it stopped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/Application.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/rx/TimerQueue.h"
#include "engine/tween/Tween.h"

using namespace engine;
using T = WindowEvent::Type;

namespace {

class Busy : public Behaviour {
public:
    int fixedUpdates = 0, updates = 0, lateUpdates = 0, routineSteps = 0;
    std::vector<bool> pauses;

protected:
    void Start() override { StartRoutine(Count()); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

private:
    Routine Count() {
        for (;;) {
            ++routineSteps;
            co_await WaitSeconds(0.05);
        }
    }
};

struct Snapshot {
    double gameTime;
    int frameCount, fixedUpdates, updates, lateUpdates, routineSteps, timerCalls;
    float tweened;
    glm::vec3 body;
    bool operator==(const Snapshot&) const = default;
};

TEST(ApplicationPause, AFocusLossStopsTheGameUntilFocusComesBack) {
    Application app(Application::Settings{});
    Scene& scene = app.GetScene();
    Busy* busy = scene.CreateGameObject("Busy").AddComponent<Busy>();
    GameObject& ball = scene.CreateGameObject("Ball");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    int timerCalls = 0;
    auto ticking = rx::TimerQueue::Main().Interval(0.1, [&] { ++timerCalls; });
    float tweened = 0;
    tween::Tween::Value([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 10.0f);
    auto snapshot = [&] {
        return Snapshot{Time::GameTime(),
                        Time::FrameCount(),
                        busy->fixedUpdates,
                        busy->updates,
                        busy->lateUpdates,
                        busy->routineSteps,
                        timerCalls,
                        tweened,
                        ball.GetTransform().Position()};
    };

    app.RunFrames(60);
    Snapshot before = snapshot();
    ASSERT_GT(before.timerCalls, 0);
    ASSERT_GT(before.tweened, 0.0f);
    ASSERT_LT(before.body.y, -1.0f) << "the ball falls while the game runs";

    WindowEventQueue::Main().Push({T::FocusLost});
    app.RunFrames(1); // the event is dispatched at the end of this frame
    EXPECT_TRUE(app.GetRuntime().IsApplicationPaused());
    EXPECT_EQ(busy->pauses, (std::vector<bool>{true}));
    Snapshot paused = snapshot();
    double realBefore = Time::UnscaledTime();
    app.RunFrames(15 * 60);
    EXPECT_EQ(snapshot(), paused) << "15 s of paused frames change nothing the game sees";
    EXPECT_NEAR(Time::UnscaledTime() - realBefore, 15.0, 1e-6) << "real time goes on";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);

    WindowEventQueue::Main().Push({T::FocusGained});
    app.RunFrames(1);
    EXPECT_EQ(busy->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(snapshot(), paused) << "the frame that brings focus back is still a paused one";
    app.RunFrames(1);
    EXPECT_NEAR(Time::GameTime(), paused.gameTime + 1.0 / 60.0, 1e-9) << "one frame's time, no catch-up";
    EXPECT_EQ(busy->updates, paused.updates + 1);
    EXPECT_LT(ball.GetTransform().Position().y, paused.body.y) << "the ball falls on";
}

TEST(ApplicationPause, MinimisedStaysPausedUntilRestoredAndFocused) {
    Application app(Application::Settings{});
    struct Step {
        T event;
        bool isPaused;
    };
    for (Step step : {Step{T::Minimized, true}, Step{T::FocusLost, true}, Step{T::Restored, true}, Step{T::FocusGained, false},
                      Step{T::Minimized, true}, Step{T::Restored, false}}) {
        WindowEventQueue::Main().Push({step.event});
        app.RunFrames(1);
        EXPECT_EQ(app.GetRuntime().IsApplicationPaused(), step.isPaused) << static_cast<int>(step.event);
    }
}

} // namespace
