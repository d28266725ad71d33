// The touch-input service: the finger state machine on raw touches, the same
// through the engine's input queue in a running start scene, the ray operations,
// and the system object that owns the service.
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/loop/Application.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "panels/GSystem.h"
#include "panels/InputManager.h"
#include "panels/InputRegistration.h"
#include "support/CaseName.h"

using engine::InputEvent;
using engine::Touch;
using engine::TouchPhase;
using Velkin::GSystem;
using Velkin::GSystemBase;
using Velkin::InputManager;

namespace {

std::string Text(glm::vec2 v) {
    std::ostringstream out;
    out << "(" << v.x << "," << v.y << ")";
    return out.str();
}

/// Subscribes to all seven events and writes them down in order.
std::shared_ptr<std::vector<std::string>> Journal(InputManager& input) {
    auto log = std::make_shared<std::vector<std::string>>();
    auto id = [](int finger) { return std::to_string(finger); };
    input.OnFingerDown.Add([=](int f, glm::vec2 p) { log->push_back("down " + id(f) + " " + Text(p)); });
    input.OnFingerUp.Add([=](int f, glm::vec2 p) { log->push_back("up " + id(f) + " " + Text(p)); });
    input.OnFingerTap.Add([=](int f, glm::vec2 p) { log->push_back("tap " + id(f) + " " + Text(p)); });
    input.OnFingerDragBegin.Add(
        [=](int f, glm::vec2 p, glm::vec2 s) { log->push_back("begin " + id(f) + " " + Text(p) + " from " + Text(s)); });
    input.OnFingerDragMove.Add(
        [=](int f, glm::vec2 p, glm::vec2 d) { log->push_back("move " + id(f) + " " + Text(p) + " by " + Text(d)); });
    input.OnFingerDragStand.Add([=](int f) { log->push_back("stand " + id(f)); });
    input.OnFingerDragEnd.Add([=](int f, glm::vec2 p) { log->push_back("end " + id(f) + " " + Text(p)); });
    return log;
}

Touch T(int finger, TouchPhase phase, glm::vec2 position, glm::vec2 delta = glm::vec2(0.0f)) {
    Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = t.rawPosition = position;
    t.deltaPosition = delta;
    return t;
}

constexpr TouchPhase BEGAN = TouchPhase::Began, MOVED = TouchPhase::Moved, STILL = TouchPhase::Stationary,
                     ENDED = TouchPhase::Ended, CANCELED = TouchPhase::Canceled;

struct StateMachineCase {
    const char* what;
    std::vector<std::vector<Touch>> frames;
    std::vector<std::string> events;
};

class FingerStateMachine : public ::testing::TestWithParam<StateMachineCase> {};

TEST_P(FingerStateMachine, RaisesTheTablesEventsInOrder) {
    engine::GameObject object("Input");
    InputManager& input = *object.AddComponent<InputManager>();
    auto log = Journal(input);
    for (const auto& frame : GetParam().frames) input.ProcessTouches(frame);
    EXPECT_EQ(*log, GetParam().events) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FingerStateMachine,
    ::testing::Values(
        StateMachineCase{"a tap: tap before up, in the lifting frame",
                         {{T(1, BEGAN, {10, 10})}, {T(1, STILL, {10, 10})}, {T(1, ENDED, {10, 10})}},
                         {"down 1 (10,10)", "tap 1 (10,10)", "up 1 (10,10)"}},
        StateMachineCase{"lifted elsewhere without a moved frame: a drag from the previous position",
                         {{T(1, BEGAN, {10, 10})}, {T(1, ENDED, {50, 40})}},
                         {"down 1 (10,10)", "begin 1 (50,40) from (10,10)", "end 1 (50,40)", "up 1 (50,40)"}},
        StateMachineCase{"a drag: one begin, a move per moved frame, a stand per still frame",
                         {{T(2, BEGAN, {5, 5})},
                          {T(2, MOVED, {8, 5}, {3, 0})},
                          {T(2, MOVED, {12, 5}, {4, 0})},
                          {T(2, STILL, {12, 5})},
                          {T(2, MOVED, {15, 6}, {3, 1})},
                          {T(2, ENDED, {15, 6})}},
                         {"down 2 (5,5)", "begin 2 (8,5) from (5,5)", "move 2 (12,5) by (4,0)", "stand 2",
                          "move 2 (15,6) by (3,1)", "end 2 (15,6)", "up 2 (15,6)"}},
        StateMachineCase{"a finger on the screen before the manager started drags from (0, 0)",
                         {{T(3, MOVED, {20, 20}, {2, 2})}, {T(3, ENDED, {20, 20})}},
                         {"begin 3 (20,20) from (0,0)", "end 3 (20,20)", "up 3 (20,20)"}},
        StateMachineCase{"still frames before any move raise nothing; canceled lifts like ended",
                         {{T(4, BEGAN, {7, 7})}, {T(4, STILL, {7, 7})}, {T(4, STILL, {7, 7})}, {T(4, CANCELED, {7, 7})}},
                         {"down 4 (7,7)", "tap 4 (7,7)", "up 4 (7,7)"}},
        StateMachineCase{
            "the tap threshold: below 0.001 pixels a tap, at it a drag",
            {{T(5, BEGAN, {100, 100}), T(6, BEGAN, {200, 100})}, {T(5, ENDED, {100.0009f, 100}), T(6, ENDED, {200, 100.002f})}},
            {"down 5 (100,100)", "down 6 (200,100)", "tap 5 (100.001,100)", "up 5 (100.001,100)",
             "begin 6 (200,100.002) from (200,100)", "end 6 (200,100.002)", "up 6 (200,100.002)"}},
        StateMachineCase{"two fingers interleave in touch order within each frame",
                         {{T(1, BEGAN, {1, 1}), T(2, BEGAN, {2, 2})},
                          {T(1, MOVED, {3, 1}, {2, 0}), T(2, ENDED, {2, 2})},
                          {T(1, ENDED, {3, 1})}},
                         {"down 1 (1,1)", "down 2 (2,2)", "begin 1 (3,1) from (1,1)", "tap 2 (2,2)", "up 2 (2,2)", "end 1 (3,1)",
                          "up 1 (3,1)"}},
        StateMachineCase{"an up without a down follows the table from (0, 0)",
                         {{T(8, ENDED, {30, 30})}, {T(9, ENDED, {0, 0})}},
                         {"begin 8 (30,30) from (0,0)", "end 8 (30,30)", "up 8 (30,30)", "tap 9 (0,0)", "up 9 (0,0)"}}),
    testsupport::NameFromField(&StateMachineCase::what));

TEST(InputManagerTest, RecordsFollowTheFingersAndLookupsFallBack) {
    engine::GameObject object("Input");
    InputManager& input = *object.AddComponent<InputManager>();
    Touch began = T(7, BEGAN, {40, 50});
    began.tapCount = 2;
    began.deltaTime = 0.25f;
    input.ProcessTouches({began, T(9, BEGAN, {1, 2})});
    EXPECT_EQ(input.touchCount(), 2);
    Velkin::TouchInfo record = input.GetTouchByFinger(7);
    EXPECT_EQ(record.fingerId, 7);
    EXPECT_EQ(record.tapCount, 2);
    EXPECT_EQ(record.deltaTime, 0.25f);
    EXPECT_EQ(record.rawPosition, glm::vec2(40, 50));
    EXPECT_FALSE(record.isDragging);
    EXPECT_EQ(input.GetTouch(1).fingerId, 9);
    EXPECT_THROW(input.GetTouch(2), std::out_of_range);

    input.ProcessTouches({T(7, MOVED, {45, 50}, {5, 0}), T(9, ENDED, {1, 2})});
    EXPECT_TRUE(input.GetTouchByFinger(7).isDragging);
    EXPECT_EQ(input.GetCursorPos(9, {-1, -1}), glm::vec2(1, 2)) << "a lifting finger still has its record";
    input.ProcessTouches({T(7, STILL, {45, 50})});
    EXPECT_EQ(input.GetCursorPos(9, {-1, -1}), glm::vec2(-1, -1)) << "gone the frame after it lifted";
    EXPECT_EQ(input.GetTouchByFinger(9).fingerId, -1);
    EXPECT_EQ(input.GetCursorPos(7, {-1, -1}), glm::vec2(45, 50));
}

TEST(InputManagerTest, EventsWithoutSubscribersAreSkippedAndChangesDuringOneAffectLaterEvents) {
    engine::GameObject object("Input");
    InputManager& input = *object.AddComponent<InputManager>();
    std::vector<std::string> log;
    int second = 0;
    int first = input.OnFingerDown.Add([&](int f, glm::vec2) {
        log.push_back("first " + std::to_string(f));
        input.OnFingerDown.Remove(second);
    });
    second = input.OnFingerDown.Add([&](int f, glm::vec2) { log.push_back("second " + std::to_string(f)); });
    input.ProcessTouches({T(1, BEGAN, {0, 0}), T(2, BEGAN, {5, 5})});
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
    input.OnFingerDown.Remove(first);
    EXPECT_FALSE(input.OnFingerDown.HasSubscribers());
    input.ProcessTouches({T(1, ENDED, {0, 0})}); // nobody listens: nothing to call, no failure
}

TEST(InputManagerTest, NonFinitePositionsDoNotBreakTheTable) {
    engine::GameObject object("Input");
    InputManager& input = *object.AddComponent<InputManager>();
    auto log = Journal(input);
    float nan = std::numeric_limits<float>::quiet_NaN();
    input.ProcessTouches({T(1, BEGAN, {nan, 3})});
    input.ProcessTouches({T(1, ENDED, {nan, 3})});
    ASSERT_EQ(log->size(), 4u) << "NaN is never below the threshold: the drag rows";
    EXPECT_EQ(log->at(1).substr(0, 7), "begin 1");
    EXPECT_EQ(log->back().substr(0, 4), "up 1");
}

// The start scene's system object and analytics listener, as they go into the scene template.
constexpr const char* GSYSTEM_NODE = R"({"name": "GSystem", "components": [
    {"type": "GSystem", "inputManager": {"ref": "", "component": "InputManager"}},
    {"type": "InputManager"}]})";

class InputSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        Velkin::RegisterInputTypes();
        app = std::make_unique<engine::Application>(engine::Application::Settings{});
    }
    void TearDown() override { app.reset(); }
    void LoadScene(std::vector<std::string> nodes) {
        app->LoadStartScene([&](engine::Scene&) {
            for (auto& node : nodes) {
                std::string why;
                auto prefab = engine::Prefab::FromText(node, "Start.json", why);
                ASSERT_TRUE(prefab) << why;
                prefab->Instantiate(nullptr);
            }
        });
    }
    void Push(const InputEvent& e) { engine::InputQueue::Main().Push(e); }
    std::unique_ptr<engine::Application> app;
};

TEST_F(InputSceneTest, AScriptedTouchStreamOnTheStartSceneRaisesTheEventsInTableOrder) {
    LoadScene({GSYSTEM_NODE});
    GSystem* system = GSystem::instance();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->inputManager);
    auto log = Journal(*system->inputManager);

    Push(InputEvent::TouchBegan(1, {100, 200}));
    app->RunFrames(1);
    Push(InputEvent::TouchMoved(1, {110, 200}));
    Push(InputEvent::TouchBegan(2, {300, 300}));
    app->RunFrames(1);
    Push(InputEvent::TouchMoved(1, {120, 205}));
    Push(InputEvent::TouchEnded(2, {300, 300}));
    app->RunFrames(2); // the second frame: finger 1 stands
    Push(InputEvent::TouchEnded(1, {120, 205}));
    app->RunFrames(2);

    EXPECT_EQ(*log, (std::vector<std::string>{"down 1 (100,200)", "begin 1 (110,200) from (100,200)", "down 2 (300,300)",
                                              "move 1 (120,205) by (10,5)", "tap 2 (300,300)", "up 2 (300,300)", "stand 1",
                                              "end 1 (120,205)", "up 1 (120,205)"}));
    EXPECT_EQ(system->inputManager->touchCount(), 0);
}

TEST_F(InputSceneTest, TheEnginesBadTouchesNeverReachTheTable) {
    LoadScene({GSYSTEM_NODE});
    InputManager& input = *GSystem::instance()->inputManager;
    auto log = Journal(input);
    engine::ScopedLogCapture capture;
    float inf = std::numeric_limits<float>::infinity();
    Push(InputEvent::TouchEnded(5, {10, 10}));                                         // an up without a down
    Push(InputEvent::TouchBegan(6, {inf, 10}));                                        // not finite
    for (int f = 10; f < 22; ++f) Push(InputEvent::TouchBegan(f, {-50.0f - f, 2000})); // twelve, off screen
    app->RunFrames(1);
    EXPECT_EQ(input.touchCount(), 10);
    ASSERT_EQ(log->size(), 10u);
    EXPECT_EQ(log->front(), "down 10 (0,960)") << "off-screen positions arrive at the screen's edge";
    EXPECT_EQ(log->back(), "down 19 (0,960)");
    for (int f = 10; f < 22; ++f) Push(InputEvent::TouchEnded(f, {-50.0f - f, 2000}));
    app->RunFrames(2);
    EXPECT_EQ(log->size(), 30u) << "ten taps and ups";
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(InputSceneTest, TheSystemObjectIsSingleAndStartsItsInputBeforeTheFirstFrame) {
    EXPECT_EQ(GSystem::instance(), nullptr);
    Push(InputEvent::TouchBegan(3, {10, 10}));
    app->RunFrames(1); // the engine now reports one touch
    LoadScene({GSYSTEM_NODE, GSYSTEM_NODE});
    GSystem* system = GSystem::instance();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->GetGameObject().IsPersistent()) << "a root survives scene loads";
    ASSERT_EQ(system->inputManager->touches().size(), 1u) << "Init made one empty record per touch";
    EXPECT_EQ(system->inputManager->touches()[0].fingerId, 0) << "an empty record";
    EXPECT_EQ(system->inputManager->touchCount(), 0);
    app->RunFrames(1);
    EXPECT_EQ(app->GetScene().FindObjectsOfType<GSystem>().size(), 1u) << "the second one removed itself";
    EXPECT_EQ(GSystem::instance(), system);
}

class OtherSystem : public GSystemBase {};

TEST_F(InputSceneTest, ASystemObjectOfAnotherKindIsATypeError) {
    app->LoadStartScene([](engine::Scene& scene) { scene.CreateGameObject("Other").AddComponent<OtherSystem>(); });
    EXPECT_THROW(GSystem::instance(), std::bad_cast);
}

TEST_F(InputSceneTest, RaysHitTheColliderWithinAThousandUnits) {
    engine::Scene& scene = app->GetScene();
    auto& camera = *scene.CreateGameObject("Camera").AddComponent<engine::Camera>();
    auto near = [&](const char* name, float z) -> engine::BoxCollider& {
        engine::GameObject& o = scene.CreateGameObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 2});
        return *box;
    };
    engine::BoxCollider& wall = near("Wall", 10);
    engine::BoxCollider& far = near("Far", 1200);
    engine::GameObject helper("Input");
    InputManager& input = *helper.AddComponent<InputManager>();
    glm::vec2 centre(270, 480);

    glm::vec3 hit = input.GetRayCastPosition(centre, camera, wall);
    EXPECT_NEAR(hit.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
    EXPECT_TRUE(input.RayCastOnCollider(centre, camera, wall));

    glm::vec3 lowest(-3.4028235e38f);
    EXPECT_EQ(input.GetRayCastPosition(centre, camera, far), lowest) << "beyond 1000 units";
    EXPECT_FALSE(input.RayCastOnCollider(centre, camera, far));
    EXPECT_EQ(input.GetRayCastPosition({0, 0}, camera, wall), lowest) << "a miss";
    engine::ScopedLogCapture capture;
    EXPECT_EQ(input.GetRayCastPosition({std::nanf(""), 0}, camera, wall), lowest);
    EXPECT_EQ(capture.Sink().Lines().size(), 0u) << "a miss logs nothing";
}

} // namespace
