// The core library's single-instance component: made on demand on a persistent
// object, or the one placed in the scene; gone once destroyed or quit.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/utilities/Singleton.h"
#include "engine/data/Log.h"
#include "engine/object/Runtime.h"

namespace {

class Settings : public Singleton<Settings> {
public:
    Settings* seenInAwake = nullptr;

protected:
    void Awake() override { seenInAwake = Instance(); }
};

class CoreSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::ResetForTests(); }
    void TearDown() override {
        runtime.reset();
        Settings::ResetForTests();
    }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(CoreSingletonTest, MadeOnDemandOnAPersistentObjectNamedAfterTheType) {
    Settings* settings = Settings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetGameObject().Name(), "(anonymous namespace)::Settings (Singleton)");
    EXPECT_TRUE(settings->GetGameObject().IsPersistent());
    EXPECT_EQ(Settings::Instance(), settings);
    EXPECT_EQ(settings->seenInAwake, settings) << "Instance() inside the new component's Awake: the lock is re-entrant";
}

TEST_F(CoreSingletonTest, PlacedInstanceIsFoundAndOnceDestroyedInstanceWarnsAndReturnsNull) {
    engine::GameObject& object = runtime->GetScene().CreateGameObject("Placed");
    Settings* placed = object.AddComponent<Settings>();
    EXPECT_EQ(Settings::Instance(), placed);
    engine::DestroyImmediate(object);
    engine::ScopedLogCapture log;
    EXPECT_EQ(Settings::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "[Singleton] Instance '(anonymous namespace)::Settings' already destroyed. Returning null."),
              1);
}

TEST_F(CoreSingletonTest, QuittingShutsItDown) {
    ASSERT_NE(Settings::Instance(), nullptr);
    runtime->Shutdown();
    engine::ScopedLogCapture log;
    EXPECT_EQ(Settings::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("already destroyed"));
}

} // namespace
