// The panel framework's single-instance bases: the scene-wide component (first one
// wins, later ones leave) and the plain lazily made instance.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "panels/Singleton.h"
#include "panels/SingletonMono.h"

namespace {

class Unique : public Velkin::Internal::SingletonMono<Unique> {
public:
    int levelLoads = 0;

protected:
    void OnEventLevelWasLoaded(const std::string& scene, Velkin::Internal::LoadSceneMode mode) override {
        ++levelLoads;
        SingletonMono::OnEventLevelWasLoaded(scene, mode);
    }
};

class SingletonMonoTest : public ::testing::Test {
protected:
    void SetUp() override { Unique::ResetForTests(); }
    void TearDown() override {
        runtime.reset();
        Unique::ResetForTests();
    }
    engine::Scene& Scene() { return runtime->GetScene(); }
    Unique* Add(const std::string& name, engine::Transform* parent = nullptr) {
        return Scene().CreateGameObject(name, parent).AddComponent<Unique>();
    }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(SingletonMonoTest, FirstInstanceRegistersAndARootOneSurvivesSceneLoads) {
    EXPECT_EQ(Unique::instance(), nullptr);
    Unique* first = Add("First");
    EXPECT_EQ(Unique::instance(), first);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
    Scene().Load("Next", nullptr);
    EXPECT_EQ(Unique::instance(), first);
    EXPECT_EQ(first->levelLoads, 1);
}

TEST_F(SingletonMonoTest, ChildInstanceIsNotMadePersistent) {
    engine::GameObject& parent = Scene().CreateGameObject("Parent");
    Unique* child = Add("Child", &parent.GetTransform());
    EXPECT_EQ(Unique::instance(), child);
    EXPECT_FALSE(parent.IsPersistent());
}

TEST_F(SingletonMonoTest, LaterInstanceDestroysItsObjectAtTheEndOfTheFrame) {
    Unique* first = Add("First");
    engine::Ref<engine::GameObject> second(&Add("Second")->GetGameObject());
    EXPECT_TRUE(second) << "removed at the end of the frame";
    runtime->RunFrame(1.0 / 60.0);
    EXPECT_FALSE(second);
    EXPECT_EQ(Unique::instance(), first);
}

TEST_F(SingletonMonoTest, InstanceSearchesTheSceneWhenNoneIsRegistered) {
    Unique* placed = Add("Placed");
    Unique::ResetForTests();
    EXPECT_EQ(Unique::instance(), placed);
    engine::DestroyImmediate(placed->GetGameObject());
    EXPECT_EQ(Unique::instance(), nullptr) << "a destroyed instance counts as none";
}

TEST_F(SingletonMonoTest, SceneLoadRemovesOtherInstancesAtOnceAndADestroyedOneHearsNoMoreLoads) {
    Unique* first = Add("First");
    engine::Ref<engine::GameObject> stowaway(&Add("Stowaway", &first->GetTransform())->GetGameObject());
    Scene().Load("Next", nullptr);
    EXPECT_FALSE(stowaway) << "destroyed inside the load, before the end of the frame";
    engine::Ref<Unique> alive(first);
    engine::DestroyImmediate(first->GetGameObject());
    Scene().Load("Again", nullptr); // the listener went with it
    EXPECT_FALSE(alive);
}

// --- The plain single instance ---------------------------------------------------------

struct Counter {
    int value = 0;
};

TEST(InternalSingleton, OneInstanceMadeOnFirstUse) {
    auto& a = Velkin::Internal::Singleton<Counter>::instance();
    a.value += 1;
    EXPECT_EQ(&Velkin::Internal::Singleton<Counter>::instance(), &a);
    EXPECT_EQ(Velkin::Internal::Singleton<Counter>::instance().value, a.value);
}

} // namespace
