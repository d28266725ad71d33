// Triggers: one OnTriggerEnter per pair and entry, on both sides; disabled
// colliders are silent; compound children are separate pairs; listeners may
// destroy what they touch.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physicstest;

namespace {

struct Heard {
    std::string listener;
    std::string other;
    bool isCoin;
    bool operator==(const Heard&) const = default;
};

class Listener : public Behaviour {
public:
    std::string label;
    std::vector<Heard>* heard = nullptr;
    std::vector<Heard>* left = nullptr; // exits, when set
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        heard->push_back({label, other.GetGameObject().Name(), other.CompareTag("Coin")});
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        if (left) left->push_back({label, other.GetGameObject().Name(), other.CompareTag("Coin")});
    }
};

class TriggerTest : public PhysicsTest {
protected:
    Listener& Listen(GameObject& o, const std::string& label) {
        auto* l = o.AddComponent<Listener>();
        l->label = label;
        l->heard = &heard;
        l->left = &left;
        return *l;
    }
    SphereCollider& Coin(const glm::vec3& position, float radius) {
        GameObject& coin = GetScene().CreateGameObject("Coin");
        coin.SetTag("Coin");
        coin.GetTransform().SetPosition(position);
        auto* sphere = coin.AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        return *sphere;
    }
    void MoveTo(Rigidbody& body, const glm::vec3& position) {
        body.MovePosition(position);
        Steps(1);
    }
    int CountHeard(const std::string& listener, const std::string& other) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [&](const Heard& h) { return h.listener == listener && h.other == other; }));
    }

    std::vector<Heard> heard;
    std::vector<Heard> left;
};

class TriggerBodyKindTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerBodyKindTest, EnterIsReportedOncePerEntryOnBothSidesAndDisabledCollidersAreSilent) {
    SphereCollider& coin = Coin({0, 0, 0}, 0.5f);
    Listen(coin.GetGameObject(), "coin");
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {-3, 0, 0}, 0.25f);
    if (GetParam())
        ball.SetIsKinematic(true); // kinematic bodies must pair with static triggers too
    else
        ball.SetUseGravity(false);
    Listen(ball.GetGameObject(), "ball");
    const std::vector<Heard> enter = {{"ball", "Coin", true}, {"coin", "Ball", false}};

    MoveTo(ball, {-1, 0, 0});
    EXPECT_TRUE(heard.empty());
    MoveTo(ball, {0, 0, 0});
    EXPECT_EQ(heard, enter) << "the entering side hears the trigger, then the trigger hears it";
    for (int i = 0; i < 5; ++i) MoveTo(ball, {0.1f * i, 0, 0});
    EXPECT_EQ(heard.size(), 2u) << "staying inside reports nothing";

    heard.clear();
    MoveTo(ball, {3, 0, 0});
    MoveTo(ball, {0, 0, 0});
    EXPECT_EQ(heard, enter) << "a new entry";

    heard.clear();
    coin.SetEnabled(false);
    Steps(3);
    MoveTo(ball, {3, 0, 0});
    MoveTo(ball, {0, 0, 0});
    EXPECT_TRUE(heard.empty()) << "a disabled trigger reports nothing";
    coin.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(heard, enter) << "re-enabled while overlapping: a new enter";

    heard.clear();
    auto* ballCollider = ball.GetGameObject().GetComponent<SphereCollider>();
    ballCollider->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(heard.empty());
    ballCollider->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(heard, enter) << "the same holds for the other side's collider";
}

INSTANTIATE_TEST_SUITE_P(Trigger, TriggerBodyKindTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Kinematic" : "Dynamic"; });

TEST_F(TriggerTest, EachColliderOfACompoundIsItsOwnPair) {
    BoxCollider& zone = StaticBox(GetScene(), "Zone", {0, 0, 0}, {4, 2, 2});
    zone.SetIsTrigger(true);
    zone.GetGameObject().SetTag("Coin");
    Listen(zone.GetGameObject(), "zone");
    Rigidbody& body = Body(GetScene(), "Body", {-5, 0, 0});
    body.SetUseGravity(false);
    Listen(body.GetGameObject(), "body");
    CapsuleCollider& a = CapsuleChild(body, "A", {0, 0, 0}, 0, 0.2f, 0.8f);
    CapsuleChild(body, "B", {1, 0, 0}, 0, 0.2f, 0.8f);
    Listen(a.GetGameObject(), "a");

    MoveTo(body, {-0.5f, 0, 0});
    EXPECT_EQ(CountHeard("zone", "A"), 1);
    EXPECT_EQ(CountHeard("zone", "B"), 1);
    EXPECT_EQ(CountHeard("a", "Zone"), 1);
    EXPECT_EQ(CountHeard("body", "Zone"), 2) << "the body's object hears every one of its colliders' pairs";
    EXPECT_EQ(heard.size(), 5u);
    for (int i = 0; i < 5; ++i) MoveTo(body, {-0.5f + 0.05f * i, 0, 0});
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(TriggerTest, ATriggerOnABodyFollowsItAndIgnoresTheBodysOwnColliders) {
    BoxCollider& wall = StaticBox(GetScene(), "Wall", {0, 0, 0}, {1, 1, 1});
    Listen(wall.GetGameObject(), "wall");
    Rigidbody& body = Body(GetScene(), "Body", {-5, 0, 0});
    body.SetUseGravity(false);
    Listen(body.GetGameObject(), "body");
    CapsuleChild(body, "Solid", {0, 0, 0}, 0, 0.2f, 0.8f);
    GameObject& sensor = GetScene().CreateGameObject("Sensor", &body.GetTransform());
    auto* sphere = sensor.AddComponent<SphereCollider>();
    sphere->SetRadius(0.6f);
    sphere->SetIsTrigger(true);
    Listen(sensor, "sensor");

    Steps(3);
    EXPECT_TRUE(heard.empty()) << "the sensor overlaps its own body's capsule: not a trigger contact";
    ASSERT_EQ(sphere->AttachedRigidbody(), &body);
    MoveTo(body, {-1, 0, 0}); // the sensor now reaches into the wall; the capsule does not
    Steps(1);
    EXPECT_EQ(CountHeard("wall", "Sensor"), 1);
    EXPECT_EQ(CountHeard("sensor", "Wall"), 1);
    EXPECT_EQ(CountHeard("body", "Wall"), 1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_NEAR(body.GetTransform().Position().x, -1.0f, 1e-5f) << "a trigger does not push";
}

TEST_F(TriggerTest, ExitIsReportedWhenABodyLeavesIsDisabledOrDestroyed) {
    SphereCollider& coin = Coin({0, 0, 0}, 0.5f);
    Listen(coin.GetGameObject(), "coin");
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {-3, 0, 0}, 0.25f);
    ball.SetIsKinematic(true);
    Listen(ball.GetGameObject(), "ball");
    const std::vector<Heard> exit = {{"ball", "Coin", true}, {"coin", "Ball", false}};

    MoveTo(ball, {0, 0, 0});
    for (int i = 0; i < 3; ++i) MoveTo(ball, {0.1f * i, 0, 0});
    EXPECT_TRUE(left.empty()) << "no exit while inside";
    MoveTo(ball, {3, 0, 0});
    EXPECT_EQ(left, exit) << "leaving: once, on both sides, after the step";
    Steps(3);
    EXPECT_EQ(left.size(), 2u);

    left.clear();
    MoveTo(ball, {0, 0, 0});
    ball.GetGameObject().GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(left, exit) << "disabled inside: heard at once, also by the disabled collider's still active object";
    ball.GetGameObject().GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);

    left.clear();
    heard.clear();
    ball.GetGameObject().SetActive(false);
    EXPECT_EQ(left, (std::vector<Heard>{{"coin", "Ball", false}})) << "deactivated: only the trigger is still there to hear";
    ball.GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(heard.size(), 2u) << "back while overlapping: a new enter";

    left.clear();
    DestroyImmediate(coin.GetGameObject());
    EXPECT_EQ(left, exit) << "a destroyed trigger: heard while both still exist";
    MoveTo(ball, {3, 0, 0});
    EXPECT_EQ(left.size(), 2u) << "and nothing more later";
}

class DestroyInTriggerTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInTriggerTest, ListenerMayDestroyWhatItTouched) {
    bool immediate = GetParam();
    SphereCollider& coin = Coin({0, 0, 0}, 0.5f);
    Listen(coin.GetGameObject(), "coin");
    Ref<GameObject> coinObject(&coin.GetGameObject());
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {-3, 0, 0}, 0.25f);
    ball.SetIsKinematic(true);
    Listen(ball.GetGameObject(), "ball").onEnter = [immediate](Collider& other) {
        if (immediate)
            DestroyImmediate(other.GetGameObject());
        else
            Destroy(other.GetGameObject());
    };
    // A second coin touched in the same step as the first.
    SphereCollider& second = Coin({0.3f, 0, 0}, 0.5f);
    second.GetGameObject().SetName("Second");

    MoveTo(ball, {0, 0, 0});
    EXPECT_EQ(CountHeard("ball", "Coin"), 1);
    EXPECT_EQ(CountHeard("ball", "Second"), 1);
    EXPECT_EQ(CountHeard("coin", "Ball"), immediate ? 0 : 1) << "a destroyed trigger hears nothing more";
    EXPECT_FALSE(coinObject) << "gone by the end of the frame either way";
    size_t count = heard.size();
    for (int i = 0; i < 5; ++i) MoveTo(ball, {0.05f * i, 0, 0});
    EXPECT_EQ(heard.size(), count);
}

INSTANTIATE_TEST_SUITE_P(Trigger, DestroyInTriggerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Immediate" : "EndOfFrame"; });

} // namespace
