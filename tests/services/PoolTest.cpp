// The managed pools, the stand-alone pools, the size caches and GlobalData.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "services/GlobalData.h"
#include "services/PoolCache.h"
#include "services/PoolManager.h"
#include "services/PoolSimpleComponent.h"
#include "services/ServicesRegistration.h"

using engine::LogLevel;

namespace {

/// Remembers where its object was each time it was enabled.
class PoolProbe : public engine::Behaviour {
public:
    std::vector<glm::vec3> enabledAt;

protected:
    void OnEnable() override { enabledAt.push_back(GetTransform().Position()); }
};

std::shared_ptr<engine::Prefab> Template(const std::string& name) {
    std::string why;
    return engine::Prefab::FromText(R"({"name": ")" + name + R"(", "components": [{"type": "PoolProbe"}]})", name + ".json", why);
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterEngineTypes();
            RegisterServicesTypes();
            engine::ComponentRegistry::Instance().Register<PoolProbe>("PoolProbe");
        }
    }

    /// A manager with `pools`, created (and so initialised) in the scene.
    PoolManager& Manager(std::vector<Pool> pools) {
        auto object = std::make_unique<engine::GameObject>("Pools");
        object->AddComponent<PoolManager>()->pools = std::move(pools);
        return *runtime.GetScene().Adopt(std::move(object), nullptr).GetComponent<PoolManager>();
    }
    static Pool Single(const std::string& name, int size, bool willGrow) {
        Pool pool;
        pool.name = name;
        pool.objectToPool = Template("Coin");
        pool.poolSize = size;
        pool.willGrow = willGrow;
        return pool;
    }
    static std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::vector<std::string> names;
        for (auto& o : objects) names.push_back(o->Name());
        return names;
    }

    engine::Runtime runtime;
};

TEST_F(PoolTest, ASinglePoolIsMadeInactiveUnderTheSharedContainer) {
    PoolManager& manager = Manager({Single("Coins", 3, true)});
    EXPECT_EQ(PoolManager::instance.Get(), &manager);
    Pool* coins = PoolManager::GetPoolByName("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(Names(coins->pooledObjects), (std::vector<std::string>{"Coin 0", "Coin 1", "Coin 2"}));
    engine::Transform* container = PoolManager::ObjectsContainerTransform();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetGameObject().Name(), "[PooledObjects]");
    for (auto& o : coins->pooledObjects) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->GetTransform().Parent(), container);
    }
    EXPECT_EQ(PoolManager::GetPoolByName("Gems"), nullptr);
}

TEST_F(PoolTest, RequestsReuseFreeObjectsThenGrowOrRefuse) {
    Manager({Single("Grows", 3, true), Single("Fixed", 3, false)});
    for (const char* name : {"Grows", "Fixed"}) {
        Pool& pool = *PoolManager::GetPoolByName(name);
        std::vector<engine::GameObject*> handed;
        for (int i = 0; i < 3; ++i) handed.push_back(pool.GetPooledObject(true));
        EXPECT_EQ(handed[0], pool.pooledObjects[0].Get());
        EXPECT_EQ(handed[2], pool.pooledObjects[2].Get());
        engine::GameObject* fourth = pool.GetPooledObject(glm::vec3(1, 2, 3), true);
        if (pool.willGrow) {
            ASSERT_NE(fourth, nullptr);
            EXPECT_EQ(fourth->Name(), "Coin e7") << "the count goes on from the 6 objects made at start";
            EXPECT_TRUE(fourth->ActiveSelf());
            EXPECT_EQ(fourth->GetTransform().Position(), glm::vec3(1, 2, 3));
            EXPECT_EQ(pool.pooledObjects.size(), 4u);
        } else {
            EXPECT_EQ(fourth, nullptr) << name;
        }
        handed[1]->SetActive(false);
        EXPECT_EQ(pool.GetPooledObject(false), handed[1]) << "handed back: free again; stays inactive when asked";
        EXPECT_FALSE(handed[1]->ActiveSelf());
    }
}

TEST_F(PoolTest, TheTwoFreeTestsDifferUnderAnInactiveParent) {
    engine::GameObject& shelf = runtime.GetScene().CreateGameObject("Shelf");
    Pool pool = Single("Coins", 1, false);
    pool.objectsContainer = engine::Ref<engine::Transform>(&shelf.GetTransform());
    Manager({pool});
    Pool& coins = *PoolManager::GetPoolByName("Coins");
    coins.pooledObjects[0]->SetActive(true);
    shelf.SetActive(false);
    EXPECT_EQ(coins.GetPooledObject(true), nullptr) << "its own flag is on: taken";
    EXPECT_EQ(coins.GetHierarchyPooledObject(true), coins.pooledObjects[0].Get()) << "inactive in the hierarchy: free";
}

TEST_F(PoolTest, ManagedPoolsMoveFirstAndStandAlonePoolsActivateFirst) {
    Manager({Single("Coins", 1, false)});
    engine::GameObject* managed = PoolManager::GetPoolByName("Coins")->GetPooledObject(glm::vec3(5, 0, 0), true);
    PoolSimple simple("Simple", Template("Gem"), 1, false, nullptr);
    engine::GameObject* standAlone = simple.GetPooledObject(glm::vec3(5, 0, 0), true);
    EXPECT_EQ(managed->GetComponent<PoolProbe>()->enabledAt.back(), glm::vec3(5, 0, 0));
    EXPECT_EQ(standAlone->GetComponent<PoolProbe>()->enabledAt.back(), glm::vec3(0, 0, 0));
    EXPECT_EQ(standAlone->GetTransform().Position(), glm::vec3(5, 0, 0));
}

TEST_F(PoolTest, TemplateChoiceFollowsTheRunningSumOfWeights) {
    struct Case {
        std::vector<int> weights;
        int r;
        int index;
        bool outOfRange;
    } cases[] = {
        {{30, 70}, 0, 0, false},  {{30, 70}, 30, 0, false}, {{30, 70}, 31, 1, false}, {{30, 70}, 100, 1, false},
        {{30, 30}, 60, 1, false}, {{30, 30}, 61, 0, true},  {{}, 0, 0, false},        {{}, 1, 0, true},
    };
    for (const auto& c : cases) {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(Pool::ChooseTemplateIndex(c.weights, c.r, "Rocks"), c.index) << "r = " << c.r;
        std::string line =
            "[Pool Manager] Random value(" + std::to_string(c.r) + ") is out of weights sum range at pool: \"Rocks\"";
        EXPECT_EQ(capture.Count(LogLevel::Error, line), c.outOfRange ? 1 : 0) << "r = " << c.r;
    }
}

TEST_F(PoolTest, AMultiplePoolKeepsOneListPerTemplateAndLogsItsChoice) {
    Pool rocks;
    rocks.name = "Rocks";
    rocks.poolType = PoolType::Multiple;
    rocks.poolSize = 2;
    rocks.objectsToPoolList = {Template("Rock"), nullptr, Template("Boulder")};
    rocks.weightsList = {50, 0, 50};
    engine::ScopedLogCapture capture;
    Manager({rocks});
    EXPECT_EQ(capture.Count(LogLevel::Error, "[PoolManager] There is no template attached to the pool \"Rocks\""), 1);
    Pool& pool = *PoolManager::GetPoolByName("Rocks");
    ASSERT_EQ(pool.multiPooledObjects.size(), 3u);
    EXPECT_EQ(Names(pool.multiPooledObjects[0]), (std::vector<std::string>{"Rock 0", "Rock 1"}));
    EXPECT_TRUE(pool.multiPooledObjects[1].empty());
    EXPECT_EQ(Names(pool.multiPooledObjects[2]), (std::vector<std::string>{"Boulder 2", "Boulder 3"}));

    engine::Random::InitState(4);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* o = pool.GetPooledObject(true);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->Name().rfind("Rock", 0) == 0 || o->Name().rfind("Boulder", 0) == 0) << o->Name();
    }
    EXPECT_EQ(capture.Count(LogLevel::Message, "Random index: "), 20);
    pool.ReturnToPoolEverything();
    for (auto& list : pool.multiPooledObjects)
        for (auto& o : list) EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(PoolTest, AMissingTemplateGivesAnEmptyPoolThatCannotGrow) {
    Pool empty;
    empty.name = "Empty";
    engine::ScopedLogCapture capture;
    Manager({empty});
    EXPECT_EQ(capture.Count(LogLevel::Error, "[PoolManager] There is no template attached to the pool \"Empty\""), 1);
    EXPECT_EQ(PoolManager::GetPoolByName("Empty")->GetPooledObject(true), nullptr);
}

TEST_F(PoolTest, GetPoolByNameFindsAndInitialisesAManagerNotYetShared) {
    Manager({Single("Coins", 2, true)});
    PoolManager::ResetForTests(); // as if no manager had been created yet
    Pool* coins = PoolManager::GetPoolByName("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_NE(PoolManager::instance.Get(), nullptr);
    EXPECT_EQ(Names(coins->pooledObjects), (std::vector<std::string>{"Coin 2", "Coin 3"}))
        << "initialised again: the count goes on";
}

TEST_F(PoolTest, StandAlonePoolsPrepareEachObjectAndHandOutComponents) {
    engine::GameObject& shelf = runtime.GetScene().CreateGameObject("Shelf");
    PoolSimpleComponent<PoolProbe> probes("Probes", Template("Probe"), 2, true,
                                          engine::Ref<engine::Transform>(&shelf.GetTransform()));
    ASSERT_EQ(probes.pooledComponents.size(), 2u);
    EXPECT_EQ(probes.pooledComponents[0].Get(), probes.pooledObjects[0]->GetComponent<PoolProbe>());
    EXPECT_EQ(probes.pooledObjects[1]->GetTransform().Parent(), &shelf.GetTransform());

    std::vector<PoolProbe*> handed;
    for (int i = 0; i < 3; ++i) handed.push_back(probes.GetPooledComponent(true));
    EXPECT_EQ(handed[0], probes.pooledComponents[0].Get());
    ASSERT_NE(handed[2], nullptr);
    EXPECT_TRUE(handed[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(probes.pooledComponents.size(), 3u) << "the grown object is prepared too";
    probes.ReturnToPoolEverything();
    EXPECT_FALSE(handed[1]->GetGameObject().ActiveSelf());

    PoolSimple fixed("Fixed", Template("Gem"), 1, false, nullptr);
    EXPECT_NE(fixed.GetPooledObject(true), nullptr);
    EXPECT_EQ(fixed.GetPooledObject(true), nullptr);
    PoolSimple none;
    EXPECT_EQ(none.GetPooledObject(true), nullptr) << "no template: nothing, even with willGrow";
}

TEST(PoolCacheTest, UpdateSizeKeepsARunningAverageAndLogsIt) {
    engine::ScopedLogCapture capture;
    PoolCache cache("a", 10);
    cache.UpdateSize(20);
    EXPECT_EQ(cache.poolSize, 15);
    EXPECT_EQ(cache.updatesCount, 2);
    cache.UpdateSize(0);
    EXPECT_EQ(cache.poolSize, 10);
    EXPECT_EQ(cache.updatesCount, 3);
    EXPECT_EQ(
        capture.Count(LogLevel::Message,
                      "## updating cache for a old value: 10 new val: 20 updates count: 1\n## new size: 15 updates count:2"),
        1);

    PoolManagerCache levels;
    EXPECT_TRUE(levels.IsEmpty());
    levels.UpdateCache("level-1", {cache});
    levels.UpdateCache("level-1", {cache, PoolCache("b", 3)});
    ASSERT_NE(levels.GetPoolCache("level-1"), nullptr);
    EXPECT_EQ(levels.GetPoolCache("level-1")->size(), 2u);
    EXPECT_TRUE(levels.ContainsLevel("level-1"));
    EXPECT_EQ(levels.GetPoolCache("level-2"), nullptr);
    levels.DeleteCache("level-1");
    levels.DeleteCache("level-2");
    EXPECT_TRUE(levels.IsEmpty());
}

/// Counts the Start and Update calls of its object.
class HookCounter : public engine::Behaviour {
public:
    int hooks = 0;

protected:
    void Start() override { ++hooks; }
    void Update() override { ++hooks; }
};

TEST_F(PoolTest, GlobalDataKeepsTheFirstObjectOfEachName) {
    std::vector<HookCounter*> counters;
    auto make = [&](const std::string& name, engine::Transform* parent) {
        auto object = std::make_unique<engine::GameObject>(name);
        object->AddComponent<GlobalData>();
        counters.push_back(object->AddComponent<HookCounter>());
        engine::Ref<engine::GameObject> ref(object.get());
        runtime.GetScene().Adopt(std::move(object), parent);
        return ref;
    };
    auto first = make("Settings", nullptr);
    auto second = make("Settings", nullptr);
    auto other = make("Audio", &runtime.GetScene().CreateGameObject("Holder").GetTransform());
    EXPECT_TRUE(first->IsPersistent()) << "a root survives scene loads";
    EXPECT_FALSE(other->IsPersistent()) << "not a root";
    EXPECT_FALSE(second->ActiveSelf()) << "the copy is out at once";
    EXPECT_EQ(GlobalData::cache.size(), 2u);
    runtime.RunFrame(0.02);
    EXPECT_TRUE(first);
    EXPECT_TRUE(other);
    EXPECT_FALSE(second) << "and destroyed at the end of the frame";
    EXPECT_EQ(counters[0]->hooks, 2);

    runtime.GetScene().DestroyImmediate(*first);
    auto late = make("Settings", nullptr);
    runtime.RunFrame(0.02);
    EXPECT_FALSE(late) << "the name stays taken";
}

} // namespace
