// Losing focus in the middle of an attempt: the window's focus events pause the
// game (the body stays where it is, no coin, no result), and on return the
// attempt plays on to the very end it reaches without the pause.
#include <string>

#include "GameFixture.h"
#include "ReferenceStrokes.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "engine/object/Time.h"
#include "engine/platform/WindowEventQueue.h"
#include "panels/GUIManager.h"
#include "scenario/AttemptRunner.h"
#include "scenario/StrokeShapes.h"

namespace {

using T = engine::WindowEvent::Type;

class FocusLossTest : public GameFixture {
protected:
    /// Stage 3 with the stroke that wins it, so the run reaches the win panel.
    std::string PlayStageThree(const std::optional<scenario::FocusLoss>& focusLoss) {
        std::string error;
        auto stroke = ReferenceStroke(3, error);
        if (!stroke) return error;
        auto result = scenario::AttemptRunner::Play(*app, *stroke, 3, focusLoss, error);
        EXPECT_TRUE(result) << error;
        return result ? result->Line() : error;
    }
};

TEST_F(FocusLossTest, TheBodyStandsStillThroughFifteenSecondsOfPausedFrames) {
    app->LoadStartScene([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Check"); });
    Frames(1);
    Check::Game::GameCheck::PlayStage(3);
    std::string error;
    GameView* view = scenario::AttemptRunner::Draw(*app, *scenario::StrokeShapes::Get("vline"), error);
    ASSERT_NE(view, nullptr) << error;
    engine::Ref<GameView> viewRef(view);
    Frames(60); // a second into the run: the body is tumbling
    ASSERT_FALSE(view->isEndGame);

    engine::WindowEventQueue::Main().Push({T::FocusLost});
    Frames(1);
    ASSERT_TRUE(app->GetRuntime().IsApplicationPaused());
    const glm::vec3 position = view->Model()->GetTransform().Position();
    const double gameTime = engine::Time::GameTime();
    const int coins = view->Coin();
    for (int frame = 0; frame < 15 * 60; ++frame) {
        Frames(1);
        ASSERT_EQ(view->Model()->GetTransform().Position(), position) << "paused frame " << frame;
    }
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(view->Coin(), coins);
    EXPECT_FALSE(view->isEndGame) << "no result while nobody watches";

    engine::WindowEventQueue::Main().Push({T::FocusGained});
    Frames(2);
    EXPECT_FALSE(app->GetRuntime().IsApplicationPaused());
    EXPECT_GT(view->Model()->GetTransform().Position().z, position.z) << "the body rolls on";
    ASSERT_TRUE(viewRef);
}

TEST_F(FocusLossTest, AnAttemptWithAFocusLossEndsExactlyAsOneWithout) {
    std::string plain = PlayStageThree(std::nullopt);
    TearDown();
    SetUp();
    std::string paused = PlayStageThree(scenario::FocusLoss{2.0, 15.0});
    EXPECT_EQ(paused, plain);
    EXPECT_NE(plain.find("result=win"), std::string::npos) << plain;
}

} // namespace
