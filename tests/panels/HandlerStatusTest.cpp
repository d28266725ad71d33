// The panel handler's status machine and its failures while making a panel.
#include <functional>

#include "PanelWorld.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace paneltest {
namespace {

using Calls = std::vector<std::string>;

class HandlerStatusTest : public PanelWorld {};

/// A handler type of its own, for the name the failure messages give.
class BareHandler : public GUIHandlerBase {};

struct StatusCase {
    const char* name;
    GUIAnimationType type;
    std::function<void(HandlerStatusTest&, GUIHandlerBase&)> arrange;
    std::function<bool(GUIHandlerBase&)> act; ///< returns Show's result (true for a Hide)
    GUIStatus status;                         ///< right after the act
    Calls calls;                              ///< made by the act
    GUIStatus settled;                        ///< once the routines have run out
    Calls laterCalls;                         ///< made while they ran
};

bool Show(GUIHandlerBase& h) { return h.Show({}); }
bool Hide(GUIHandlerBase& h) {
    h.Hide({});
    return true;
}
void Nothing(HandlerStatusTest&, GUIHandlerBase&) {}
void MakeReady(HandlerStatusTest&, GUIHandlerBase& h) { h.Init(); }

TEST_F(HandlerStatusTest, EveryTransitionOfTheTable) {
    auto shown = [](HandlerStatusTest& t, GUIHandlerBase& h) {
        h.Show({});
        t.RunWhile(h, GUIStatus::Showing);
    };
    auto hidden = [shown](HandlerStatusTest& t, GUIHandlerBase& h) {
        shown(t, h);
        h.Hide({});
        t.RunWhile(h, GUIStatus::Hiding);
    };
    auto showing = [](HandlerStatusTest&, GUIHandlerBase& h) { h.Show({}); };
    auto hiding = [shown](HandlerStatusTest& t, GUIHandlerBase& h) {
        shown(t, h);
        h.Hide({});
    };
    // Hiding with a scripted move, then the type switched off under it.
    auto hidingUntimed = [shown](HandlerStatusTest& t, GUIHandlerBase& h) {
        h.guiAnimType = GUIAnimationType::Scripting;
        shown(t, h);
        h.Hide({});
        ASSERT_EQ(h.status, GUIStatus::Hiding);
        h.guiAnimType = GUIAnimationType::None;
    };
    const auto S = GUIAnimationType::Scripting, N = GUIAnimationType::None;
    const StatusCase cases[] = {
        {"Invalid, show, no animation",
         N,
         Nothing,
         Show,
         GUIStatus::Showed,
         {"Show", "BeginShowing", "EndShowing@Showed"},
         GUIStatus::Showed,
         {}},
        {"Invalid, show, scripted",
         S,
         Nothing,
         Show,
         GUIStatus::Showing,
         {"Show", "BeginShowing"},
         GUIStatus::Showed,
         {"EndShowing@Showing"}},
        {"Ready, show, no animation",
         N,
         MakeReady,
         Show,
         GUIStatus::Showed,
         {"Show", "BeginShowing", "EndShowing@Showed"},
         GUIStatus::Showed,
         {}},
        {"Hidden, show, scripted",
         S,
         hidden,
         Show,
         GUIStatus::Showing,
         {"Show", "BeginShowing"},
         GUIStatus::Showed,
         {"EndShowing@Showing"}},
        {"Hiding, show: the hide is stopped before its end",
         S,
         hiding,
         Show,
         GUIStatus::Showing,
         {"Show", "BeginShowing"},
         GUIStatus::Showed,
         {"EndShowing@Showing"}},
        // The show that reverses a hide goes through the routine (its end event comes
        // before Showed), which ends at once for this type.
        {"Hiding, show, no animation type: still the routine",
         N,
         hidingUntimed,
         Show,
         GUIStatus::Showed,
         {"Show", "BeginShowing", "EndShowing@Showing"},
         GUIStatus::Showed,
         {}},
        {"Showing, show", S, showing, Show, GUIStatus::Showing, {}, GUIStatus::Showed, {"EndShowing@Showing"}},
        {"Showed, show", S, shown, Show, GUIStatus::Showed, {}, GUIStatus::Showed, {}},
        {"Ready, hide",
         S,
         MakeReady,
         Hide,
         GUIStatus::Hiding,
         {"BeginHidding"},
         GUIStatus::Hidden,
         {"EndHidding@Hiding", "Hide"}},
        {"Showed, hide", S, shown, Hide, GUIStatus::Hiding, {"BeginHidding"}, GUIStatus::Hidden, {"EndHidding@Hiding", "Hide"}},
        {"Showing, hide: the show is stopped before its end",
         S,
         showing,
         Hide,
         GUIStatus::Hiding,
         {"BeginHidding"},
         GUIStatus::Hidden,
         {"EndHidding@Hiding", "Hide"}},
        {"Showed, hide, no animation: the routine ends inside the call",
         N,
         shown,
         Hide,
         GUIStatus::Hidden,
         {"BeginHidding", "EndHidding@Hiding", "Hide"},
         GUIStatus::Hidden,
         {}},
        {"Hiding, hide", S, hiding, Hide, GUIStatus::Hiding, {}, GUIStatus::Hidden, {"EndHidding@Hiding", "Hide"}},
        {"Hidden, hide", S, hidden, Hide, GUIStatus::Hidden, {}, GUIStatus::Hidden, {}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GUIHandlerBase& handler = MakeHandler(Template(), c.type);
        c.arrange(*this, handler);
        Take(handler);
        EXPECT_TRUE(c.act(handler));
        EXPECT_EQ(handler.status, c.status);
        EXPECT_EQ(Take(handler), c.calls);
        Frames(30);
        EXPECT_EQ(handler.status, c.settled);
        EXPECT_EQ(Take(handler), c.laterCalls);
        EXPECT_EQ(handler.guiObject->ActiveSelf(), c.settled != GUIStatus::Hidden);
    }
}

TEST_F(HandlerStatusTest, HideOfAPanelNeverShownDoesNothing) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::Scripting);
    engine::ScopedLogCapture log;
    handler.Hide({});
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_FALSE(handler.guiObject);
    EXPECT_FALSE(log.Contains("Invalid status!"));
}

TEST_F(HandlerStatusTest, NoInstanceLogsTheErrorAndEveryShowReportsInvalidStatus) {
    GUIHandlerBase& handler = MakeHandler(nullptr, GUIAnimationType::Scripting);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(handler.Show({}));
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error:GUIHandlerBase has no panel template"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Message, "Invalid status!"), 1);
    EXPECT_FALSE(handler.Show({})); // Init is tried again: the status is still Invalid
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error:"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Message, "Invalid status!"), 2);
}

TEST_F(HandlerStatusTest, PanelWithoutCanvasLogsTheInitErrorAndStaysReady) {
    auto prefab = Template(R"({"name": "Bare", "rectTransform": {}, "components": [{"type": "RecordingPanel"}],
                               "children": [{"name": "A", "rectTransform": {}}]})");
    auto& handler = MakeHandler<BareHandler>(prefab, GUIAnimationType::Scripting);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(handler.Init());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Init GUI panel - Init BareHandlerException - use of a destroyed or unset"), 1);
    EXPECT_EQ(handler.status, GUIStatus::Ready) << "the status keeps what it had reached";
    EXPECT_TRUE(handler.Init()) << "past Invalid, Init does nothing";
    // Showing it fails inside the transition, which the engine reports; the game goes on.
    EXPECT_TRUE(handler.Show({}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "threw"), 1);
    Frames(10);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
}

TEST_F(HandlerStatusTest, PanelWithoutContentFailsOnlyItsOwnShow) {
    auto prefab = Template(R"({"name": "NoContent", "rectTransform": {}, "components": [{"type": "Canvas"}]})");
    GUIHandlerBase& handler = MakeHandler(prefab, GUIAnimationType::Scripting);
    engine::ScopedLogCapture log;
    EXPECT_TRUE(handler.Show({}));
    EXPECT_EQ(handler.GetGUI<RecordingPanel>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "threw"), 1);
    Frames(10);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
}

TEST_F(HandlerStatusTest, InitRecordsTheRestingPoseOfUiChildrenOnly) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::Scripting);
    handler.Init();
    ASSERT_EQ(handler.oPosition.size(), 2u) << "the plain child leaves no entry";
    EXPECT_EQ(handler.oPosition[0], glm::vec3(10, 20, 0));
    EXPECT_EQ(handler.oPosition[1], glm::vec3(-30, 40, 0));
    EXPECT_NEAR(handler.oEulerAngles[1].z, 10.0f, 1e-4f);
    EXPECT_EQ(handler.oScale[0], glm::vec3(1));
    EXPECT_EQ(handler.oScale[1], glm::vec3(2, 2, 1));
    EXPECT_EQ(handler.guiObject->GetTransform().Parent()->GetGameObject().Name(), "GUIRoot");
}

TEST_F(HandlerStatusTest, DestroyHideRemovesTheInstanceAfterAFifthOfASecondAndTheNextShowRebuildsIt) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::None);
    handler.hideAction = GUIHideAction::Destroy;
    handler.Show({});
    engine::Ref<engine::GameObject> first = handler.guiObject;
    Child(handler, "A").SetLocalPosition({99, 99, 0}); // no longer the resting pose
    handler.Hide({});
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    Frames(6); // 0.1 s
    EXPECT_TRUE(first);
    Frames(8);
    EXPECT_FALSE(first);
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
    EXPECT_TRUE(handler.Show({}));
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_TRUE(handler.guiObject && handler.guiObject != first);
    EXPECT_EQ(handler.oPosition[0], glm::vec3(10, 20, 0)) << "the poses are recorded again from the fresh instance";
}

TEST_F(HandlerStatusTest, ShowDuringThePendingDestructionIsUndoneByIt) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::None);
    handler.hideAction = GUIHideAction::Destroy;
    handler.Show({});
    handler.Hide({});
    Frames(3);
    EXPECT_TRUE(handler.Show({}));
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    Frames(12);
    EXPECT_FALSE(handler.guiObject);
    EXPECT_EQ(handler.status, GUIStatus::Invalid);
}

TEST_F(HandlerStatusTest, RebindingOnEnableDropsEverySubscriber) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::None);
    handler.Init();
    int outside = 0;
    handler.onBeginShowing.AddListener([&] { ++outside; });
    handler.SetEnabled(false);
    handler.SetEnabled(true);
    handler.Show({});
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showed"}));
    EXPECT_EQ(Content(handler)->handler.Get(), &handler);
}

TEST_F(HandlerStatusTest, GetGuiOfAnotherTypeIsAnInvalidCast) {
    GUIHandlerBase& handler = MakeHandler(Template(), GUIAnimationType::None);
    EXPECT_EQ(handler.GetGUI<RecordingPanel>(), nullptr) << "not made yet";
    handler.Show({});
    EXPECT_NE(handler.GetGUI<Velkin::GUI::GUIBase>(), nullptr);
    EXPECT_THROW(handler.GetGUI<Velkin::GUI::GUIManager>(), std::logic_error);
}

TEST_F(HandlerStatusTest, ActionReachesEveryButtonOfThePanelInactiveOnesIncluded) {
    auto prefab = Template(R"({"name": "Panel", "rectTransform": {},
        "components": [{"type": "Canvas"}, {"type": "RecordingPanel"}],
        "children": [{"name": "On", "rectTransform": {}, "components": [{"type": "Button"}]},
                     {"name": "Off", "active": false, "rectTransform": {}, "components": [{"type": "Button"}]}]})");
    GUIHandlerBase& handler = MakeHandler(prefab, GUIAnimationType::None);
    handler.Show({});
    int clicks = 0;
    Content(handler)->AddActionToAllButton([&] { ++clicks; });
    auto buttons = handler.guiObject->GetComponentsInChildren<engine::Button>(true);
    ASSERT_EQ(buttons.size(), 2u);
    for (auto* button : buttons) EXPECT_EQ(button->onClick.ListenerCount(), 1);
    buttons[0]->Click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace paneltest
