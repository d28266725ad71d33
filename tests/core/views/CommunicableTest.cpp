// View-to-model pairing made by a presenter, and the empty stand-in.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/views/AbstractModel.h"
#include "core/views/AbstractPresenter.h"
#include "core/views/CommunicableAbstractModel.h"
#include "core/views/CommunicableAbstractView.h"
#include "core/views/EmptyCommunicable.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"

using namespace Tessel::Core;
using engine::Ref;

namespace {

class RecordingModel : public CommunicableAbstractModel {
public:
    void Communicate(ICommunicable& communicatable) override { received.push_back(&communicatable); }
    std::vector<ICommunicable*> received;
};
class PlainModel : public AbstractModel {};
class TalkingView : public CommunicableAbstractView {};

class TestPresenter : public AbstractPresenter {
public:
    template <class... Args> explicit TestPresenter(Args&&... args) : AbstractPresenter(std::forward<Args>(args)...) {}
};

constexpr const char* EMPTY_LINE = "You are communicating to an empty communicatable";

class CommunicableTest : public ::testing::Test {
protected:
    Ref<TalkingView> MakeView(const char* name) { return runtime.GetScene().CreateGameObject(name).AddComponent<TalkingView>(); }
    engine::Runtime runtime;
};

} // namespace

TEST_F(CommunicableTest, ViewBoundOverCommunicableModelTalksThroughIt) {
    auto model = std::make_shared<RecordingModel>();
    auto sender = MakeView("sender"), receiver = MakeView("receiver");
    TestPresenter presenter(model, sender);
    EXPECT_EQ(sender->GetCommunicable(), model);

    engine::ScopedLogCapture capture;
    sender->MakeCommunication(*receiver); // receiver is unbound: its empty communicable is the argument
    ASSERT_EQ(model->received.size(), 1u);
    EXPECT_EQ(model->received[0], receiver->GetCommunicable().get());
    EXPECT_NE(dynamic_cast<EmptyCommunicable*>(model->received[0]), nullptr);
    EXPECT_FALSE(capture.Contains(EMPTY_LINE));
}

TEST_F(CommunicableTest, ViewBoundOverPlainModelKeepsItsEmptyCommunicable) {
    auto model = std::make_shared<PlainModel>();
    auto sender = MakeView("sender"), receiver = MakeView("receiver");
    auto before = sender->GetCommunicable();
    TestPresenter presenter(model, sender);
    EXPECT_EQ(sender->GetCommunicable(), before);
    EXPECT_NE(dynamic_cast<EmptyCommunicable*>(before.get()), nullptr);

    engine::ScopedLogCapture capture;
    sender->MakeCommunication(*receiver);
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, EMPTY_LINE), 1);
}

TEST_F(CommunicableTest, SettingNoCommunicableFallsBackToAnEmptyOne) {
    auto sender = MakeView("sender"), receiver = MakeView("receiver");
    auto model = std::make_shared<RecordingModel>();
    receiver->SetCommunicable(model);
    sender->SetCommunicable(nullptr);
    ASSERT_NE(sender->GetCommunicable(), nullptr);

    engine::ScopedLogCapture capture;
    sender->MakeCommunication(*receiver);
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, EMPTY_LINE), 1);
    EXPECT_TRUE(model->received.empty());
}
