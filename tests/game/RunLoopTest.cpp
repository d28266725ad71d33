// The run loop of one attempt: course layout, strokes, the goal and fall tests,
// recycling, the end of an attempt and the course generator.
#include <algorithm>

#include "GameFixture.h"
#include "Scripts/course/CourseView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/SubtractiveRandom.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DeviceFeedback.h"
#include "core/sound/SoundManager.h"
#include "engine/sdk/AnalyticsSdk.h"

namespace {

class RunLoopTest : public GameFixture {
protected:
    GameView& Play(int stage) {
        CourseView::ClearRandom();
        Check::Game::GameCheck::PlayStage(stage);
        GameView* view = GameView::Instance();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    /// Starts the run with a two-point stroke, then holds the body still where the test puts it.
    ModelView& StartWithStillBody(GameView& view, const std::vector<glm::vec2>& points = {{0, 0}, {0.5f, 0}}) {
        view.Drawing()->onDrawPoints(points, {0, 0});
        ModelView* body = view.Model();
        EXPECT_NE(body, nullptr);
        body->isStartGame = false; // no push, no stall check: the test moves it
        body->GetRigidbody()->SetIsKinematic(true);
        return *body;
    }
    void PlaceBody(ModelView& body, glm::vec3 position) { body.GetTransform().SetPosition(position); }
    std::vector<std::string> PieceNames(const GameView& view) {
        std::vector<std::string> names;
        for (auto& piece : view.Courses()) names.push_back(piece->GetGameObject().Name());
        return names;
    }
};

TEST_F(RunLoopTest, RandomCourseStageHasEightPiecesTenApartWithTheGoalOnTheLast) {
    engine::ScopedLogCapture capture;
    GameView& view = Play(31);
    ASSERT_EQ(view.Courses().size(), 8u);
    for (size_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(view.Courses()[k]->GetTransform().Position().z, 10.0f * k);
    EXPECT_EQ(view.Courses().front()->GetGameObject().Name(), "CourseView_0");
    EXPECT_EQ(view.Courses().back()->GetGameObject().Name(), "CourseView_0");
    EXPECT_TRUE(view.goalView->GetGameObject().ActiveSelf());
    EXPECT_EQ(view.goalView->Position(), view.Courses().back()->GetTransform().Position());
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, "CourseView CreateDynamic id "), 6);
    EXPECT_FALSE(view.isManualCourse);
}

TEST_F(RunLoopTest, HandMadeStageUsesItsLayout) {
    GameView& view = Play(30);
    EXPECT_TRUE(view.isManualCourse);
    EXPECT_EQ(view.courseCount, 0);
    ASSERT_GE(view.Courses().size(), 3u);
    EXPECT_EQ(view.Courses().front()->GetGameObject().GetTransform().Parent()->GetGameObject().Name(), "Stage30");
    EXPECT_EQ(view.finalCourse.Get(), &view.Courses().back()->GetTransform());
}

TEST_F(RunLoopTest, SameRandomStageGetsTheSamePiecesAfterAReset) {
    GameView& first = Play(40);
    auto names = PieceNames(first);
    first.ResetAll(); // the generator is cleared, the stage replayed
    auto again = PieceNames(*GameView::Instance());
    EXPECT_EQ(names, again);
    GameView::Instance()->ResetAll();
    Frames(1);
    CourseView::ClearRandom();
    Check::Game::GameCheck::PlayStage(41);
    EXPECT_NE(PieceNames(*GameView::Instance()), names) << "another stage, another draw";
}

TEST_F(RunLoopTest, CreatorsSeedTheSharedGeneratorAndLoadTheirPaths) {
    CourseView::ClearRandom();
    engine::Transform& container = Scene().CreateGameObject("Container").GetTransform();
    CourseView* piece = CourseView::CreateDynamicWithId(0, 40, &container);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetGameObject().Name(), "CourseView_0");
    ASSERT_NE(CourseView::Random(), nullptr);
    engine::SubtractiveRandom reference(40);
    EXPECT_EQ(CourseView::Random()->Next(), reference.Next()) << "seeded with 40, nothing drawn yet";

    // A seed whose first draw is index 3 loads identifier 301 and logs the index.
    int seed = 1;
    while (engine::SubtractiveRandom(seed).Next(7) != 3) ++seed;
    CourseView::ClearRandom();
    engine::ScopedLogCapture capture;
    CourseView* drawn = CourseView::CreateDynamic(seed, &container);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetGameObject().Name(), "CourseView_301");
    EXPECT_TRUE(capture.Contains("CourseView CreateDynamic id 3"));

    engine::GameObject* layout = CourseView::CreateManual(7, &container);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Name(), "Stage7");
}

TEST_F(RunLoopTest, MissingCourseTemplateIsReportedWithItsPath) {
    engine::ScopedLogCapture capture;
    EXPECT_EQ(CourseView::CreateDynamicWithId(999, 1, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("no course template at \"Prefabs/Game/Courses/Dynamic/CourseView_999\""));
}

TEST_F(RunLoopTest, OnePointStrokeIsIgnoredAndTwoPointsStartTheRun) {
    GameView& view = Play(1);
    DrawView* draw = view.Drawing();
    ASSERT_NE(draw, nullptr);
    draw->onDrawPoints({{0.2f, 0.3f}}, {0, 0});
    EXPECT_EQ(view.Model(), nullptr);
    EXPECT_FALSE(view.isStartGame);
    EXPECT_TRUE(draw->GetGameObject().ActiveSelf()) << "the player may draw again";
    draw->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
    ASSERT_NE(view.Model(), nullptr);
    EXPECT_TRUE(view.isStartGame);
    EXPECT_TRUE(view.Model()->isStartGame);
    EXPECT_FALSE(draw->GetGameObject().ActiveSelf());
}

TEST_F(RunLoopTest, GoalIsReachedAtTheFinalPiecesZExactly) {
    GameView& view = Play(1);
    ModelView& body = StartWithStillBody(view);
    float goalZ = view.finalCourse->Position().z;
    PlaceBody(body, {0, 1, goalZ - 0.01f});
    Frames(1);
    EXPECT_FALSE(view.isEndGame);
    PlaceBody(body, {0, 1, goalZ});
    Frames(1);
    EXPECT_TRUE(view.isEndGame);
    EXPECT_EQ(view.LastEndReason(), GameView::EndReason::Goal);
}

TEST_F(RunLoopTest, FallTestIsStrictAndJudgedAgainstTheLowerPieceOnABoundary) {
    GameView& view = Play(2); // start, steps down by 1.6, goal
    ModelView& body = StartWithStillBody(view);
    float h = body.ModelHeight();
    const auto& pieces = view.Courses();
    float y0 = pieces[1]->GetTransform().Position().y, y1 = pieces[2]->GetTransform().Position().y;
    ASSERT_LT(y1, y0);
    float boundary = pieces[1]->GetTransform().Position().z + 5.0f;
    // On the boundary the body is judged against the piece with the lower z (its span is closed above):
    // at y0 - 1 - h exactly it is still on the course...
    PlaceBody(body, {0, y0 - 1.0f - h, boundary});
    Frames(1);
    EXPECT_TRUE(view.isOnCourse);
    // ...and just below it falls, although the next piece is lower.
    PlaceBody(body, {0, y0 - 1.0f - h - 0.01f, boundary});
    Frames(1);
    EXPECT_FALSE(view.isOnCourse);
    EXPECT_EQ(view.LastEndReason(), GameView::EndReason::Fall);
}

TEST_F(RunLoopTest, ATallBodyWithItsLowestPointBelowTheFallLineButItsTopAboveItHasNotFallen) {
    GameView& view = Play(2);
    ModelView& body = StartWithStillBody(view, {{0, 0}, {0, 1}, {0, 2}}); // an upright stroke
    const float h = body.ModelHeight();
    ASSERT_GT(h, 1.0f) << "a body with real height";
    const auto& pieces = view.Courses();
    const float line = pieces[1]->GetTransform().Position().y - 1.0f;
    const float z = pieces[1]->GetTransform().Position().z;
    PlaceBody(body, {0, line - 0.5f * h, z}); // half of it below the line
    Frames(3);                                // judged on physics steps: at least one in three frames
    EXPECT_TRUE(view.isOnCourse);
    EXPECT_FALSE(view.isEndGame);
    PlaceBody(body, {0, line - h - 0.01f, z}); // all of it below
    Frames(3);
    EXPECT_EQ(view.LastEndReason(), GameView::EndReason::Fall);
}

TEST_F(RunLoopTest, FirstPieceIsRemovedOnlyMoreThanTwentyUnitsPast) {
    GameView& view = Play(30);
    ModelView& body = StartWithStillBody(view);
    size_t count = view.Courses().size();
    float z0 = view.Courses()[0]->GetTransform().Position().z;
    PlaceBody(body, {0, 1, z0 + 20.0f});
    Frames(1);
    EXPECT_EQ(view.Courses().size(), count);
    PlaceBody(body, {0, 1, z0 + 20.01f});
    Frames(1);
    EXPECT_EQ(view.Courses().size(), count - 1);
}

TEST_F(RunLoopTest, WinAdvancesAndSavesTheStageAndReportsTheOldOne) {
    engine::PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":12,"numberOfCoins":3})");
    Boot();
    Frames(1);
    GameView& view = *GameView::Instance();
    ModelView& body = StartWithStillBody(view);
    PlaceBody(body, {0, 1, view.finalCourse->Position().z});
    Frames(1);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("PlayerData").value_or(""),
              R"({"currentStage":13,"numberOfCoins":3})");
    auto events = engine::AnalyticsSdk::Events();
    EXPECT_NE(
        std::find(events.begin(), events.end(), R"({"sdk":"analytics","event":"progression","status":"complete","level":"12"})"),
        events.end());
    Frames(30); // the win panel animates in
    EXPECT_TRUE(Velkin::GUI::GUIManager::instance().IsShowed(2));
}

TEST_F(RunLoopTest, FailSavesNothingAndShowsTheFailPanel) {
    engine::PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":12,"numberOfCoins":3})");
    Boot();
    Frames(1);
    GameView& view = *GameView::Instance();
    ModelView& body = StartWithStillBody(view);
    PlaceBody(body, {0, -50, 1});
    Frames(1);
    EXPECT_TRUE(view.isEndGame);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("PlayerData").value_or(""),
              R"({"currentStage":12,"numberOfCoins":3})");
    Frames(30); // the fail panel slides in
    EXPECT_TRUE(Velkin::GUI::GUIManager::instance().IsShowed(3));
    Frames(3);
    EXPECT_TRUE(view.isEndGame) << "an ended attempt stays ended";
}

TEST_F(RunLoopTest, ARunThatNeitherEndsNorStallsFailsOutOfTimeAtItsLimit) {
    GameView& view = Play(3);
    ModelView& body = StartWithStillBody(view); // on the course, never reported stuck
    PlaceBody(body, {0, 1, 1});
    while (view.RunSeconds() < GameView::RUN_TIME_LIMIT - 0.05) Frames(1);
    EXPECT_FALSE(view.isEndGame);
    Frames(5);
    EXPECT_TRUE(view.isEndGame);
    EXPECT_EQ(view.LastEndReason(), GameView::EndReason::Timeout);
    EXPECT_NEAR(view.RunSeconds(), GameView::RUN_TIME_LIMIT, 0.02);
    Frames(30);
    EXPECT_TRUE(Velkin::GUI::GUIManager::instance().IsShowed(3)) << "a timeout is a fail";
}

TEST_F(RunLoopTest, AWinOnTheLastStageKeepsItInsteadOfGoingBeyond) {
    const std::string highest = R"({"currentStage":1000000,"numberOfCoins":0})";
    engine::PreferenceStore::Current().SetString("PlayerData", highest);
    Boot();
    Frames(1);
    GameView& view = *GameView::Instance();
    ModelView& body = StartWithStillBody(view);
    PlaceBody(body, {0, 1, view.finalCourse->Position().z});
    Frames(1);
    ASSERT_EQ(view.LastEndReason(), GameView::EndReason::Goal);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("PlayerData").value_or(""), highest);
    view.ResetAll();
    ASSERT_NE(GameView::Instance(), nullptr);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), Project::PlayerTransaction::MAX_STAGE)
        << "the record was kept, not replaced";
}

// The phone's screen stays on from the stroke to the result, and the result buzzes
// unless the sound is muted.
TEST_F(RunLoopTest, TheScreenIsKeptOnDuringAnAttemptAndTheResultVibratesUnlessMuted) {
    struct Case {
        bool isWin;
        bool isMuted;
        int vibrations;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 1}, Case{true, true, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(std::string(c.isWin ? "win" : "fail") + (c.isMuted ? ", muted" : ""));
        engine::DeviceFeedback::ResetForTests();
        Tessel::Core::Sound::SoundManager::SetMuteSound(c.isMuted);
        GameView& view = Play(1);
        EXPECT_FALSE(engine::DeviceFeedback::IsScreenKeptOn()) << "nothing runs before the stroke";
        ModelView& body = StartWithStillBody(view);
        EXPECT_TRUE(engine::DeviceFeedback::IsScreenKeptOn());
        PlaceBody(body, c.isWin ? glm::vec3{0, 1, view.finalCourse->Position().z} : glm::vec3{0, -50, 1});
        Frames(3); // judged on a physics step
        ASSERT_TRUE(view.isEndGame);
        EXPECT_FALSE(engine::DeviceFeedback::IsScreenKeptOn()) << "the result panel lets the screen sleep";
        EXPECT_EQ(engine::DeviceFeedback::VibrationCount(), c.vibrations);
    }
    Tessel::Core::Sound::SoundManager::SetMuteSound(false);
}

TEST_F(RunLoopTest, AResetMidAttemptLetsTheScreenSleep) {
    GameView& view = Play(1);
    StartWithStillBody(view);
    ASSERT_TRUE(engine::DeviceFeedback::IsScreenKeptOn());
    view.ResetAll();
    Frames(1);
    EXPECT_FALSE(engine::DeviceFeedback::IsScreenKeptOn());
}

} // namespace
