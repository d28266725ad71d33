// ScreenManager histories and Transitioner's back-stack, with factories that
// journal what they make and what gets disposed.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/AbstractModel.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/Transitioner.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/data/Log.h"

using namespace Tessel::Core;

namespace {

std::vector<std::string> journal;

class NamedScreen : public AbstractModel {
public:
    explicit NamedScreen(std::string name) : name(std::move(name)) {}
    void Dispose() override {
        if (!IsDisposed()) journal.push_back("dispose " + name);
        AbstractModel::Dispose();
    }
    std::string name;
};

class Factory : public IScreenFactory {
public:
    Factory(std::string name, bool history) : name(std::move(name)), history(history) {}
    bool History() const override { return history; }
    ScreenModel Instantiate() override {
        journal.push_back("make " + name);
        if (fails) throw std::runtime_error("cannot make " + name);
        return std::make_shared<NamedScreen>(name);
    }
    std::string name;
    bool history;
    bool fails = false;
};

using FactoryPtr = std::shared_ptr<Factory>;
FactoryPtr Make(const std::string& name, bool history = true) { return std::make_shared<Factory>(name, history); }

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    static std::vector<std::string> History() {
        std::vector<std::string> names;
        for (auto& f : ScreenManager::Instance().HistoryFactories()) names.push_back(static_cast<Factory&>(*f).name);
        return names;
    }
    static std::string Current() {
        auto& model = ScreenManager::Instance().CurrentModel();
        return model ? static_cast<NamedScreen&>(*model).name : "";
    }

    static ScreenManager& Screens() { return ScreenManager::Instance(); }

    FactoryPtr a = Make("A"), b = Make("B"), c = Make("C", false), d = Make("D");
};

TEST_F(NavigationTest, EachScreenIsDisposedBeforeTheNextIsMade) {
    Screens().Transit(a);
    Screens().Transit(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"make A", "dispose A", "make B"}));
    EXPECT_EQ(Current(), "B");
}

TEST_F(NavigationTest, BackFromAScreenWithoutHistoryReturnsToTheLastRememberedOne) {
    Screens().Transit(a);
    Screens().Transit(b);
    Screens().Transit(c);
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
    Screens().Back();
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
    Screens().Back();
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    journal.clear();
    Screens().Back(); // nothing below A: it stays
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(journal.empty());
}

TEST_F(NavigationTest, ReplaceRootReloadAndReset) {
    Screens().Transit(a);
    Screens().Transit(b);
    Screens().Replace(d);
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "D"}));
    Screens().Transit(b);
    Screens().Root();
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Current(), "A");

    journal.clear();
    Screens().Reload();
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose A", "make A"}));
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));

    Screens().Enque(b);
    Screens().Reset(d);
    EXPECT_EQ(History(), (std::vector<std::string>{"D"}));
    EXPECT_EQ(Screens().QueueCount(), 0u);
    EXPECT_EQ(Current(), "D");
}

TEST_F(NavigationTest, DequeueDrainsTheQueueThenPeeksAtTheHistory) {
    Screens().Transit(a);
    EXPECT_EQ(Screens().Dequeue(), a) << "empty queue: the top of the history, left there";
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    auto x = Make("X"), y = Make("Y");
    Screens().Enque(x);
    Screens().Enque(y);
    EXPECT_EQ(Screens().Dequeue(), x);
    EXPECT_EQ(Screens().QueueCount(), 1u);
    EXPECT_EQ(Screens().Dequeue(), y);
    EXPECT_EQ(Current(), "A") << "dequeuing shows nothing";
    ScreenManager::ResetForTests();
    EXPECT_EQ(ScreenManager::Instance().Dequeue(), nullptr);
}

TEST_F(NavigationTest, AFailingFactoryLeavesTheOldScreenDisposedAndItselfCurrent) {
    Screens().Transit(a);
    b->fails = true;
    EXPECT_THROW(Screens().Transit(b), std::runtime_error);
    EXPECT_EQ(Screens().CurrentFactory(), b);
    EXPECT_TRUE(static_cast<NamedScreen&>(*Screens().CurrentModel()).IsDisposed());
}

TEST_F(NavigationTest, PreconditionsAreReportedNotCrashed) {
    engine::ScopedLogCapture capture;
    Screens().Back();
    Screens().Root();
    Screens().Reload();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "ScreenManager"), 3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(NavigationTest, TransitionerSkipsTheCallersOwnEntryOnce) {
    engine::Runtime runtime;
    auto& s = *runtime.GetScene().CreateGameObject("S").AddComponent<engine::Behaviour>();
    auto& other = *runtime.GetScene().CreateGameObject("O").AddComponent<engine::Behaviour>();
    Transitioner::AddToHistory(other, [] { return ScreenModel(std::make_shared<NamedScreen>("menu")); });
    Transitioner::AddToHistory<std::string>(
        s, [](std::string n) { return ScreenModel(std::make_shared<NamedScreen>(n)); }, "shop");
    Transitioner::AddToHistory(s, [] { return ScreenModel(std::make_shared<NamedScreen>("cart")); });

    ScreenModel back = Transitioner::Back(&s); // skips "cart" (S's), then S's "shop" is re-created
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<NamedScreen&>(*back).name, "shop");
    EXPECT_EQ(Transitioner::Count(), 1u);

    back = Transitioner::Back(&s); // the top is another's: re-created at once
    EXPECT_EQ(static_cast<NamedScreen&>(*back).name, "menu");
    EXPECT_EQ(Transitioner::Back(nullptr), nullptr) << "empty stack";
}

TEST_F(NavigationTest, TransitionerContextIsTakenAtRegistration) {
    engine::Runtime runtime;
    auto& s = *runtime.GetScene().CreateGameObject("S").AddComponent<engine::Behaviour>();
    std::string stage = "stage 3";
    Transitioner::AddToHistory<std::string>(
        s, [](std::string n) { return ScreenModel(std::make_shared<NamedScreen>(n)); }, stage);
    stage = "stage 4";
    EXPECT_EQ(static_cast<NamedScreen&>(*Transitioner::Back(nullptr)).name, "stage 3");
}

} // namespace
