// The engine's lifecycle contract: hook order, destruction timing, weak refs,
// activation, searches and failure isolation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
public:
    std::string label = "R";
    bool throwInUpdate = false;

protected:
    void Note(const std::string& hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }

    Recorder& Make(const std::string& label, Transform* parent = nullptr) {
        GameObject& o = runtime.GetScene().CreateGameObject(label, parent);
        auto* r = o.AddComponent<Recorder>();
        r->label = label;
        return *r;
    }

    std::vector<std::string> log;
    Runtime runtime;
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
    // Built detached so that the label is set before Awake.
    auto detached = std::make_unique<GameObject>("A");
    detached->AddComponent<Recorder>()->label = "A";
    runtime.GetScene().Adopt(std::move(detached), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable"})) << "Awake and OnEnable run inside creation";

    log.clear();
    runtime.RunFrame(0.02); // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    log.clear();
    runtime.RunFrame(0.01); // no fixed step this frame
    EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "A.LateUpdate"}));

    log.clear();
    GameObject& a = *runtime.GetScene().Find("A");
    runtime.GetScene().Destroy(a);
    EXPECT_TRUE(log.empty()) << "Destroy waits for the end of the frame";
    runtime.RunFrame(0.005); // 0.015 s accumulated: still no fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, RefReadsNullAfterDestructionAndDeadUseThrows) {
    Recorder& r = Make("A");
    Ref<Recorder> ref(&r);
    Ref<GameObject> object(&r.GetGameObject());
    runtime.GetScene().Destroy(r.GetGameObject());
    EXPECT_TRUE(ref) << "still present until the end of the frame";
    EXPECT_TRUE(object->IsDestroyRequested());
    runtime.RunFrame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(object == nullptr);
    EXPECT_THROW(object->Name(), DeadReferenceError);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedWithObjectAndHookAndTheFrameGoesOn) {
    ScopedLogCapture capture;
    Recorder& bad = Make("Bad");
    bad.throwInUpdate = true;
    Make("Good");
    runtime.RunFrame(0.016);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Update of Recorder on 'Bad' threw: boom"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Good.Update"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Bad.LateUpdate"), log.end());
}

TEST_F(LifecycleTest, DeactivationCallsOnDisableOnTheSubtreeAndReactivationResumes) {
    Recorder& parent = Make("P");
    Make("C", &parent.GetTransform());
    runtime.RunFrame(0.016);
    log.clear();
    parent.GetGameObject().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    log.clear();
    runtime.RunFrame(0.016);
    EXPECT_TRUE(log.empty()) << "inactive objects get no updates";
    parent.GetGameObject().SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"P.OnEnable", "C.OnEnable"})) << "Awake and Start are once only";
}

TEST_F(LifecycleTest, InactiveTemplateObjectWakesOnFirstActivation) {
    auto detached = std::make_unique<GameObject>("Sleeper");
    detached->SetActive(false);
    detached->AddComponent<Recorder>()->label = "S";
    GameObject& o = runtime.GetScene().Adopt(std::move(detached), nullptr);
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"S.Awake", "S.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    class Spawner : public Behaviour {
    protected:
        void Update() override {
            if (done) return;
            done = true;
            GetGameObject().GetScene()->CreateGameObject("Child").AddComponent<Recorder>()->label = "N";
        }
        bool done = false;
    };
    runtime.GetScene().CreateGameObject("Spawner").AddComponent<Spawner>();
    runtime.RunFrame(0.016);
    // Created in Update: Awake/OnEnable at once (label set after), no Update this frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "N.Update"), 0);
    log.clear();
    runtime.RunFrame(0.016);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "N.Start");
    EXPECT_EQ(std::count(log.begin(), log.end(), "N.Update"), 1);
}

TEST_F(LifecycleTest, ComponentSearchIsDepthFirstParentBeforeChildren) {
    Recorder& root = Make("Root");
    Recorder& a = Make("A", &root.GetTransform());
    Recorder& a1 = Make("A1", &a.GetTransform());
    Recorder& b = Make("B", &root.GetTransform());
    b.GetGameObject().SetActive(false);
    Recorder& b1 = Make("B1", &b.GetTransform());

    auto labels = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->label);
        return out;
    };
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"Root", "A", "A1"}));
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"Root", "A", "A1", "B", "B1"}));
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &a);
    EXPECT_EQ(b1.GetComponentInParent<Recorder>(), &b1);
    EXPECT_EQ(runtime.GetScene().Find("A1"), &a1.GetGameObject());
    EXPECT_EQ(runtime.GetScene().Find("B1"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(runtime.GetScene().Find("Root/A/A1"), &a1.GetGameObject());
    EXPECT_EQ(runtime.GetScene().FindObjectOfType<Recorder>(), &root);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentRootsAndNotifies) {
    Recorder& keep = Make("Keep");
    Make("Drop");
    DontDestroyOnLoad(keep.GetGameObject());
    std::vector<std::string> loaded;
    runtime.GetScene().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
    runtime.GetScene().Load("Next", [](Scene& s) { s.CreateGameObject("Fresh"); });
    EXPECT_NE(runtime.GetScene().Find("Keep"), nullptr);
    EXPECT_EQ(runtime.GetScene().Find("Drop"), nullptr);
    EXPECT_NE(runtime.GetScene().Find("Fresh"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
}

TEST_F(LifecycleTest, DestroyListenersRunOnceAndDestroyImmediateIsImmediate) {
    Recorder& r = Make("A");
    int calls = 0;
    r.GetGameObject().AddDestroyListener([&] { ++calls; });
    Ref<GameObject> ref(&r.GetGameObject());
    DestroyImmediate(r.GetGameObject());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.back(), "A.OnDestroy");
}

/// Destroys its `next` from its own OnDestroy.
class ChainDestroyer : public Behaviour {
public:
    Ref<GameObject> next;

protected:
    void OnDestroy() override {
        if (next) engine::Destroy(*next);
    }
};

TEST_F(LifecycleTest, AnObjectDestroyedFromAnotherDestroyCallbackIsGoneByTheEndOfTheSameFrame) {
    // A chain of three: each one's OnDestroy destroys the next.
    GameObject& a = runtime.GetScene().CreateGameObject("A");
    GameObject& b = runtime.GetScene().CreateGameObject("B");
    GameObject& c = runtime.GetScene().CreateGameObject("C");
    a.AddComponent<ChainDestroyer>()->next = Ref<GameObject>(&b);
    b.AddComponent<ChainDestroyer>()->next = Ref<GameObject>(&c);
    Ref<GameObject> refB(&b), refC(&c);
    runtime.RunFrame(1.0 / 60.0);
    Destroy(a);
    runtime.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(refB) << "destroyed from A's OnDestroy";
    EXPECT_FALSE(refC) << "destroyed from B's OnDestroy, itself called from A's";
}

TEST_F(LifecycleTest, ApplicationPauseIsBroadcastOncePerChange) {
    Make("A");
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Pause"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Resume"), 1);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject& parent = runtime.GetScene().CreateGameObject("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = runtime.GetScene().CreateGameObject("C");
    child.GetTransform().SetPosition({12, 0, 0});
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_NEAR(child.GetTransform().Position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(child.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_EQ(runtime.GetScene().RootObjects().size(), 2u);
}

TEST(TransformEuler, RoundTripsZxyEulerAngles) {
    for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(0, 90, 0), glm::vec3(350, 10, 200)}) {
        glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
        glm::quat a = Transform::EulerToQuat(e), b = Transform::EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

} // namespace

namespace {

class SelfDestroyer : public engine::Behaviour {
protected:
    void Awake() override { engine::DestroyImmediate(GetGameObject()); }
};

TEST(LifecycleEdge, AwakeThatDestroysItsOwnObjectEndsTheActivationSafely) {
    engine::Runtime runtime;
    auto parent = std::make_unique<engine::GameObject>("Doomed");
    parent->AddComponent<SelfDestroyer>();
    parent->AdoptDetachedChild(std::make_unique<engine::GameObject>("Child"));
    engine::Ref<engine::GameObject> ref(parent.get());
    EXPECT_EQ(runtime.GetScene().AdoptChecked(std::move(parent), nullptr), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(runtime.GetScene().Find("Child"), nullptr);
    runtime.RunFrame(0.016);
}

} // namespace

namespace {

class OnlyLate : public engine::Behaviour {
public:
    int late = 0;

protected:
    void LateUpdate() override { ++late; }
};

TEST(LifecycleEdge, HooksAClassDoesNotOverrideAreSkippedAndTheOthersStillRun) {
    engine::Runtime runtime;
    auto* b = runtime.GetScene().CreateGameObject("L").AddComponent<OnlyLate>();
    for (int i = 0; i < 5; ++i) runtime.RunFrame(0.02);
    EXPECT_EQ(b->late, 5);
}

} // namespace

namespace {

// Hook lists drop behaviours whose class lacks a hook; the ones that have it must
// keep running in registration order, also when they are disabled before their
// first frame, are added while others have been dropped, or go mid-pass.
TEST_F(LifecycleTest, PerFrameHooksKeepRegistrationOrderAcrossDroppedAndLateBehaviours) {
    Recorder& a = Make("A");
    runtime.GetScene().CreateGameObject("Quiet").AddComponent<OnlyLate>(); // drops out of Update lists
    Recorder& b = Make("B");
    b.SetEnabled(false); // never started yet: must still get Update once enabled
    runtime.RunFrame(0.016);
    Recorder& c = Make("C"); // joins after the others were compacted
    runtime.RunFrame(0.016);
    b.SetEnabled(true);
    log.clear();
    runtime.RunFrame(0.016);
    std::vector<std::string> updates;
    for (const auto& line : log)
        if (line.size() > 7 && line.substr(line.size() - 7) == ".Update") updates.push_back(line);
    EXPECT_EQ(updates, (std::vector<std::string>{"A.Update", "B.Update", "C.Update"}));

    engine::DestroyImmediate(a.GetGameObject());
    log.clear();
    runtime.RunFrame(0.016);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.Update"), 1);
    (void)c;
}

// World matrices are cached per Transform: every way a pose can change (own move,
// an ancestor's move, reparenting) must show in the next read.
TEST_F(LifecycleTest, CachedWorldPositionFollowsMovesOfAncestorsAndReparenting) {
    GameObject& root = runtime.GetScene().CreateGameObject("Root");
    GameObject& mid = runtime.GetScene().CreateGameObject("Mid", &root.GetTransform());
    GameObject& leaf = runtime.GetScene().CreateGameObject("Leaf", &mid.GetTransform());
    GameObject& other = runtime.GetScene().CreateGameObject("Other");
    other.GetTransform().SetPosition({0, 100, 0});
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(leaf.GetTransform().Position().x, 1.0f, 1e-5f); // cached now
    root.GetTransform().SetPosition({10, 0, 0});
    EXPECT_NEAR(leaf.GetTransform().Position().x, 11.0f, 1e-5f);
    mid.GetTransform().SetLocalScale({3, 3, 3});
    EXPECT_NEAR(leaf.GetTransform().Position().x, 13.0f, 1e-5f);
    leaf.GetTransform().SetParent(&other.GetTransform(), false);
    EXPECT_NEAR(leaf.GetTransform().Position().y, 100.0f, 1e-5f);
    EXPECT_NEAR(leaf.GetTransform().Position().x, 1.0f, 1e-5f);
    mid.GetTransform().SetParent(&leaf.GetTransform(), false);
    EXPECT_NEAR(mid.GetTransform().Position().y, 100.0f, 1e-5f);
}

} // namespace
