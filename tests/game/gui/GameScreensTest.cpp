// The game's panels in the running game: the coin counter and the stage, the
// result panels and their buttons pressed through the pointer, the restart chain,
// the drawing hint, and the layout of the panel templates.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "../ReferenceStrokes.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/TutorialHint.h"
#include "Scripts/GUI/GameScreenView.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/UIMainGame.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "core/screens/LimitedCanvas.h"
#include "core/screens/ScreenLoader.h"
#include "core/sound/Audio.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Screen.h"
#include "engine/data/PreferenceStore.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "panels/GUIAnimation.h"
#include "scenario/AttemptRunner.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;
using Velkin::GUI::GUIStatus;

class GameScreensTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    void BootAtStage(int stage) {
        engine::PreferenceStore::Current().SetString("PlayerData",
                                                     R"({"currentStage":)" + std::to_string(stage) + R"(,"numberOfCoins":0})");
        Boot();
        Frames(1);
    }
    static GUIHandlerBase& Handler(int index) { return *GUIManager::instance().GetHandler<GUIHandlerBase>(index); }
    static engine::Text& InGameText(const std::string& path) {
        return *Handler(GUIName::GUI_UIMainGameHandler).guiObject->GetTransform().Find(path)->GetComponent<engine::Text>();
    }
    static int StoredStage() {
        std::string record = engine::PreferenceStore::Current().GetString("PlayerData").value_or("");
        return std::stoi(record.substr(record.find(':') + 1));
    }
    void Collect() {
        engine::GameObject& coin = Scene().CreateGameObject("Coin");
        GameView::Instance()->OnCollectCoin(coin);
    }
    /// Plays the current attempt with the reference stroke that wins its stage.
    scenario::AttemptResult Win() {
        std::string error;
        auto stroke = ReferenceStroke(GameView::Instance()->Context()->stage(), error);
        EXPECT_TRUE(stroke) << error;
        if (!stroke) return {};
        auto result = scenario::AttemptRunner::DrawAndRun(*app, *stroke, std::nullopt, error);
        EXPECT_TRUE(result) << error;
        EXPECT_TRUE(result && result->win) << (result ? result->Line() : error);
        return result.value_or(scenario::AttemptResult{});
    }
    void RunUntilShowed(int index) {
        for (int i = 0; i < 120 && !Handler(index).IsShowed(); ++i) Frames(1);
        ASSERT_TRUE(Handler(index).IsShowed());
    }
    void Tap(glm::vec2 point) {
        engine::InputQueue::Main().Push(engine::InputEvent::PointerDown(point));
        Frames(1);
        engine::InputQueue::Main().Push(engine::InputEvent::PointerUp(point));
        Frames(1);
    }
};

TEST_F(GameScreensTest, CoinCounterCountsEachCoinAndStartsEveryAttemptAtZero) {
    BootAtStage(1);
    engine::Text& count = InGameText("SafeArea/CoinChip/Count");
    EXPECT_EQ(count.GetText(), "x0");
    for (const char* shown : {"x1", "x2", "x3"}) {
        Collect();
        EXPECT_EQ(count.GetText(), shown);
    }
    GameView::Instance()->ResetAll();
    EXPECT_EQ(count.GetText(), "x0") << "the new attempt's count, from its first frame";
    Collect();
    EXPECT_EQ(count.GetText(), "x1");
}

TEST_F(GameScreensTest, GameScreenViewIsMadeInTheScreenCanvasAndFollowsItsCoinProperty) {
    Boot();
    GameScreenView* view = GameScreenView::Create();
    ASSERT_NE(view, nullptr);
    auto* limited = Tessel::Core::ScreenLoader::GetLimitedCanvas();
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(view->GetTransform().Parent(), &limited->slots[3]->GetTransform()) << "slot 3 of the screen canvas";
    ASSERT_TRUE(view->textCoin);
    engine::rx::ReactiveProperty<int> coin{4};
    view->UpdateCoin(coin);
    EXPECT_EQ(view->textCoin->GetText(), "x4") << "the value at subscription";
    coin.SetValue(5);
    EXPECT_EQ(view->textCoin->GetText(), "x5");
    engine::Ref<engine::GameObject> object(&view->GetGameObject());
    engine::Destroy(view->GetGameObject());
    Frames(1);
    ASSERT_FALSE(object);
    EXPECT_FALSE(coin.HasObservers()) << "the subscription ends with the view's object";
}

TEST_F(GameScreensTest, CoinsTouchedAfterTheAttemptEndedAreNotCollected) {
    BootAtStage(1);
    Collect();
    GameView* view = GameView::Instance();
    view->OnModelFreezeZ();
    engine::GameObject& late = Scene().CreateGameObject("Coin");
    engine::Ref<engine::GameObject> lateRef(&late);
    view->OnCollectCoin(late);
    Frames(1);
    EXPECT_EQ(view->Coin(), 1);
    EXPECT_EQ(InGameText("SafeArea/CoinChip/Count").GetText(), "x1");
    EXPECT_TRUE(lateRef) << "the coin stays where it is";
}

TEST_F(GameScreensTest, InGamePanelShowsTheStageBeingPlayed) {
    BootAtStage(12);
    Frames(1);
    EXPECT_EQ(InGameText("SafeArea/StageChip/Label").GetText(), "STAGE 12");
    // The live label writes again only when its text differs from what it would write.
    InGameText("SafeArea/StageChip/Label").SetText("changed elsewhere");
    Frames(1);
    EXPECT_EQ(InGameText("SafeArea/StageChip/Label").GetText(), "STAGE 12");
    RunUntilShowed(GUIName::GUI_UIMainGameHandler);
    auto* content = GUIManager::instance().GetGUI<UIMainGame>(GUIName::GUI_UIMainGameHandler);
    EXPECT_NE(content, nullptr);
}

TEST_F(GameScreensTest, FailPanelsButtonPressedByThePointerReplaysTheStageAndHidesThePanel) {
    BootAtStage(4);
    GameView* failed = GameView::Instance();
    failed->OnModelFreezeZ();
    RunUntilShowed(GUIName::GUI_UIFailHandler);
    auto* retry = scenario::PanelBot::ShownResultButton();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->GetGameObject().Name(), "RetryButton");
    std::string error;
    ASSERT_TRUE(scenario::PanelBot::Press(*app, *retry, error)) << error;
    EXPECT_NE(GameView::Instance(), failed);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 4);
    EXPECT_EQ(Handler(GUIName::GUI_UIFailHandler).status, GUIStatus::Hiding);
    Frames(30);
    EXPECT_EQ(Handler(GUIName::GUI_UIFailHandler).status, GUIStatus::Hidden);
    EXPECT_TRUE(Handler(GUIName::GUI_UIMainGameHandler).IsShowed()) << "the in-game panel is never hidden";
}

TEST_F(GameScreensTest, FailPanelNamesHowTheAttemptEndedUnderItsTitle) {
    struct Case {
        const char* name;
        void (*end)(GameView&);
        const char* text;
    };
    for (Case c : {Case{"stuck", [](GameView& v) { v.OnModelFreezeZ(); }, "STUCK"},
                   Case{"fall",
                        [](GameView& v) {
                            v.Drawing()->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
                            v.Model()->GetTransform().SetPosition({0, -50, 1});
                        },
                        "FELL OFF"}}) {
        SCOPED_TRACE(c.name);
        BootAtStage(4);
        c.end(*GameView::Instance());
        RunUntilShowed(GUIName::GUI_UIFailHandler);
        engine::Transform& card = *Handler(GUIName::GUI_UIFailHandler).guiObject->GetTransform().Find("Card");
        EXPECT_EQ(card.Find("Reason")->GetComponent<engine::Text>()->GetText(), c.text);
        EXPECT_LT(card.Find("Reason")->Position().y, card.Find("Title")->Position().y) << "under the title";
        GameView::Instance()->ResetAll();
        Frames(30);
    }
}

TEST_F(GameScreensTest, WinPanelPressedTwiceRestartsTheNextStageTwiceAndHidesOnce) {
    BootAtStage(1);
    Win();
    EXPECT_EQ(StoredStage(), 2);
    RunUntilShowed(GUIName::GUI_UIWinHandler);
    engine::Text& title =
        *Handler(GUIName::GUI_UIWinHandler).guiObject->GetTransform().Find("Card/Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title.GetText(), "STAGE 1 CLEAR!");
    auto* next = scenario::PanelBot::ShownResultButton();
    ASSERT_NE(next, nullptr);
    auto point = scenario::PanelBot::ScreenPoint(*next);
    ASSERT_TRUE(point);
    Tap(*point);
    GameView* afterFirst = GameView::Instance();
    EXPECT_EQ(afterFirst->Context()->stage(), 2);
    EXPECT_EQ(title.GetText(), "STAGE 1 CLEAR!") << "the leaving panel keeps the stage it was shown for";
    EXPECT_EQ(InGameText("SafeArea/StageChip/Label").GetText(), "STAGE 2");
    EXPECT_EQ(Handler(GUIName::GUI_UIWinHandler).status, GUIStatus::Hiding);
    Tap(*point); // the panel is still shrinking under the pointer
    EXPECT_NE(GameView::Instance(), afterFirst) << "the second press restarts the new attempt too";
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 2);
    EXPECT_EQ(StoredStage(), 2);
    Frames(30);
    EXPECT_EQ(Handler(GUIName::GUI_UIWinHandler).status, GUIStatus::Hidden);
}

TEST_F(GameScreensTest, InGameResetWhileAResultPanelIsUpStartsOneCleanAttempt) {
    for (bool isWin : {true, false}) {
        SCOPED_TRACE(isWin ? "win" : "fail");
        TearDown();
        SetUp();
        BootAtStage(1);
        int panel = isWin ? GUIName::GUI_UIWinHandler : GUIName::GUI_UIFailHandler;
        if (isWin)
            Win();
        else
            GameView::Instance()->OnModelFreezeZ();
        RunUntilShowed(panel);
        GameView* ended = GameView::Instance();
        auto* reset = scenario::PanelBot::InGameButton();
        ASSERT_NE(reset, nullptr);
        std::string error;
        ASSERT_TRUE(scenario::PanelBot::Press(*app, *reset, error)) << "the result panels leave the reset reachable: " << error;
        GameView* next = GameView::Instance();
        ASSERT_NE(next, ended);
        EXPECT_EQ(next->Context()->stage(), isWin ? 2 : 1) << "the stored stage";
        Frames(60);
        EXPECT_EQ(GameView::Instance(), next) << "one new attempt";
        EXPECT_EQ(Scene().FindObjectsOfType<GameView>().size(), 1u);
        for (int result : {GUIName::GUI_UIWinHandler, GUIName::GUI_UIFailHandler})
            EXPECT_TRUE(Handler(result).status == GUIStatus::Hidden || Handler(result).status == GUIStatus::Invalid)
                << "panel " << result << " status " << static_cast<int>(Handler(result).status);
        EXPECT_EQ(scenario::PanelBot::ShownResultButton(), nullptr);
        EXPECT_TRUE(Handler(GUIName::GUI_UIMainGameHandler).IsShowed());
    }
}

TEST_F(GameScreensTest, NextRetryAndResetClickWhenPressed) {
    std::shared_ptr<engine::AudioClip> click;
    auto isClicking = [&] {
        auto* channel = Tessel::Core::Sound::SoundManager::GetSoundAudio(click);
        return channel && channel->IsPlaying();
    };
    struct Case {
        const char* name;
        int panel; ///< the result panel to bring up first; -1: none (the in-game reset)
    };
    for (Case c : {Case{"next", GUIName::GUI_UIWinHandler}, Case{"retry", GUIName::GUI_UIFailHandler}, Case{"reset", -1}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BootAtStage(1);
        click = engine::Resources::Load<engine::AudioClip>("Sounds/click"); // the sound list's, from the cache
        ASSERT_TRUE(click) << "the synthesised click clip";
        if (c.panel == GUIName::GUI_UIWinHandler) Win();
        if (c.panel == GUIName::GUI_UIFailHandler) GameView::Instance()->OnModelFreezeZ();
        if (c.panel >= 0)
            RunUntilShowed(c.panel);
        else
            RunUntilShowed(GUIName::GUI_UIMainGameHandler);
        EXPECT_FALSE(isClicking());
        engine::Button* button = c.panel >= 0 ? scenario::PanelBot::ShownResultButton() : scenario::PanelBot::InGameButton();
        ASSERT_NE(button, nullptr);
        auto point = scenario::PanelBot::ScreenPoint(*button);
        ASSERT_TRUE(point);
        engine::InputQueue::Main().Push(engine::InputEvent::PointerDown(*point));
        Frames(1);
        EXPECT_TRUE(isClicking()) << "on the press";
    }
}

TEST_F(GameScreensTest, PressesOutsideButtonsAndOnAHiddenPanelsButtonDoNothing) {
    BootAtStage(3);
    GameView::Instance()->OnModelFreezeZ();
    RunUntilShowed(GUIName::GUI_UIFailHandler);
    auto retryPoint = scenario::PanelBot::ScreenPoint(*scenario::PanelBot::ShownResultButton());
    GameView* view = GameView::Instance();
    Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.7f}); // the fail panel's title
    Tap({5, 5});
    EXPECT_EQ(GameView::Instance(), view);
    EXPECT_TRUE(Handler(GUIName::GUI_UIFailHandler).IsShowed());

    std::string error;
    ASSERT_TRUE(scenario::PanelBot::StartNextAttempt(*app, error)) << error;
    ASSERT_EQ(Handler(GUIName::GUI_UIFailHandler).status, GUIStatus::Hidden);
    GameView* next = GameView::Instance();
    Tap(*retryPoint); // where the retry button was: the drawing area now
    EXPECT_EQ(GameView::Instance(), next);
}

TEST_F(GameScreensTest, DrawingHintTracesUntilAStrokeBegins) {
    BootAtStage(1);
    DrawView* draw = GameView::Instance()->Drawing();
    engine::Transform* hint = draw->GetTransform().Find("Canvas/DrawArea/Tutorial");
    ASSERT_NE(hint, nullptr);
    auto* hand = dynamic_cast<engine::RectTransform*>(hint->Find("Hand"));
    ASSERT_NE(hand, nullptr);
    glm::vec2 before = hand->anchoredPosition;
    Frames(20);
    EXPECT_GT(glm::distance(hand->anchoredPosition, before), 50) << "the hand moves along the sample stroke";
    EXPECT_TRUE(hint->GetGameObject().ActiveInHierarchy());
    int dotsShown = 0;
    for (engine::Transform* child : hint->Children())
        dotsShown += child->GetGameObject().Name().rfind("Dot", 0) == 0 && child->GetGameObject().ActiveSelf();
    EXPECT_GT(dotsShown, 0);
    EXPECT_LT(dotsShown, 7) << "dots follow the hand";

    // The hint sits inside the drawing area.
    engine::Canvas::UpdateAllLayouts();
    glm::vec3 area[4], mark[4];
    draw->Area()->GetWorldCorners(area);
    hand->GetWorldCorners(mark);
    glm::vec3 tip = (mark[0] + mark[3]) * 0.5f + (mark[1] - mark[0]) * 0.92f;
    EXPECT_GT(tip.x, area[0].x);
    EXPECT_LT(tip.x, area[3].x);
    EXPECT_GT(tip.y, area[0].y);
    EXPECT_LT(tip.y, area[1].y);

    glm::vec3 centre = (area[0] + area[2]) * 0.5f;
    glm::vec2 press = engine::RectTransformUtility::WorldToScreenPoint(draw->UiCamera(), centre);
    engine::InputQueue::Main().Push(engine::InputEvent::PointerDown(press));
    Frames(1);
    engine::InputQueue::Main().Push(engine::InputEvent::PointerMove(press + glm::vec2(40, 0)));
    Frames(2);
    EXPECT_TRUE(draw->IsDrawing());
    auto* tutorial = hint->GetGameObject().GetComponent<TutorialHint>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->IsShowing()) << "out of the way once the stroke begins";
    for (engine::Transform* child : hint->Children()) EXPECT_FALSE(child->GetGameObject().ActiveSelf());
}

// --- Layout -------------------------------------------------------------------------

/// A rough width of a text in DejaVu Sans Bold, in canvas units: capitals and digits
/// average about 0.72 em, other glyphs 0.6 em, spaces 0.35 em.
float EstimatedWidth(const engine::Text& text) {
    float em = 0;
    const std::string& s = text.GetText();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue; // inside a UTF-8 sequence
        em += c == ' ' ? 0.35f : (std::isupper(c) || std::isdigit(c) || c >= 0x80) ? 0.72f : 0.6f;
    }
    return em * static_cast<float>(text.fontSize);
}

TEST_F(GameScreensTest, PanelsLieOnScreenTextsFitTheirBoxesAndButtonsTakeTheirPresses) {
    BootAtStage(100);
    auto& gui = GUIManager::instance();
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    for (int index : {GUIName::GUI_UIMainMenuHandler, GUIName::GUI_UIMainGameHandler, GUIName::GUI_UIWinHandler,
                      GUIName::GUI_UIFailHandler}) {
        SCOPED_TRACE(index);
        for (int other = 0; other < 4; ++other)
            if (other != index && other != GUIName::GUI_UIMainGameHandler) gui.HideGUI(other, {});
        Frames(30);
        gui.ShowGUI(index, {});
        RunUntilShowed(index);
        engine::Canvas::UpdateAllLayouts();
        GUIHandlerBase& handler = Handler(index);
        for (auto* graphic : handler.guiObject->GetComponentsInChildren<engine::Graphic>()) {
            if (graphic->GetTransform().Path().find("Confetti") != std::string::npos) continue;
            SCOPED_TRACE(graphic->GetTransform().Path());
            glm::vec3 c[4];
            graphic->GetRectTransform()->GetWorldCorners(c); // overlay canvases: world x, y are pixels
            EXPECT_GE(c[0].x, -0.5f);
            EXPECT_GE(c[0].y, -0.5f);
            EXPECT_LE(c[2].x, w + 0.5f);
            EXPECT_LE(c[2].y, h + 0.5f);
            if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
                engine::Rect r = text->GetRectTransform()->GetRect();
                EXPECT_GE(r.height, 1.15f * static_cast<float>(text->fontSize)) << text->GetText();
                EXPECT_GE(r.width, EstimatedWidth(*text)) << text->GetText();
            }
        }
        for (auto* button : handler.guiObject->GetComponentsInChildren<engine::Button>()) {
            auto point = scenario::PanelBot::ScreenPoint(*button);
            ASSERT_TRUE(point);
            engine::GameObject* hit = engine::EventSystem::Raycast(*point);
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(hit->GetTransform().IsChildOf(button->GetTransform())) << hit->Name();
        }
    }
}

TEST_F(GameScreensTest, TheGameViewsOwnResetButtonLiesUnderThePanelsAndDrawsNothing) {
    BootAtStage(1);
    RunUntilShowed(GUIName::GUI_UIMainGameHandler);
    engine::Canvas::UpdateAllLayouts();
    auto* own = dynamic_cast<engine::RectTransform*>(&GameView::Instance()->resetButton->GetTransform());
    auto* panel = dynamic_cast<engine::RectTransform*>(&scenario::PanelBot::InGameButton()->GetTransform());
    ASSERT_TRUE(own && panel);
    glm::vec3 a[4], b[4];
    own->GetWorldCorners(a);
    panel->GetWorldCorners(b);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-3f);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-3f);
    }
    // It takes presses where the panel's button will be, but draws nothing: a blank
    // square would show while the panel slides in at the start of every attempt.
    auto* image = GameView::Instance()->resetButton->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(image->raycastTarget);
}

TEST_F(GameScreensTest, TopBarChipsDoNotOverlap) {
    BootAtStage(1);
    RunUntilShowed(GUIName::GUI_UIMainGameHandler);
    engine::Canvas::UpdateAllLayouts();
    auto corners = [](const std::string& path) {
        auto* rect =
            dynamic_cast<engine::RectTransform*>(Handler(GUIName::GUI_UIMainGameHandler).guiObject->GetTransform().Find(path));
        std::array<glm::vec3, 4> c;
        rect->GetWorldCorners(c.data());
        return c;
    };
    auto coin = corners("SafeArea/CoinChip"), stage = corners("SafeArea/StageChip"), reset = corners("SafeArea/ResetButton");
    EXPECT_LT(coin[2].x, stage[0].x);
    EXPECT_LT(stage[2].x, reset[0].x);
}

} // namespace
