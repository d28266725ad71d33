// The game's panel manager, made from its template: the four panels in the order
// of their indices, lookups outside the list, a second manager, panels lost with
// "GUIRoot" in a scene load.
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/UIWinHandler.h"
#include "Scripts/GameRegistration.h"
#include "engine/data/Log.h"
#include "engine/object/Scene.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "panels/GUIManager.h"
#include "panels/PanelWorld.h"

namespace paneltest {
namespace {

/// The panel world with the game's types, so that the manager's template builds.
class GuiManagerTest : public PanelWorld {
protected:
    void RegisterTypes() override {
        RegisterGameTypes();
        RegisterGuiScreens();
    }
};

TEST_F(GuiManagerTest, ManagerIsMadeFromItsTemplateOnceAndIgnoresIndicesOutsideItsList) {
    auto& gui = Velkin::GUI::GUIManager::instance();
    EXPECT_EQ(&Velkin::GUI::GUIManager::instance(), &gui);
    EXPECT_TRUE(gui.GetGameObject().IsPersistent());
    ASSERT_EQ(gui.HandlerCount(), 4);
    const char* order[] = {"UIMainMenuHandler", "UIMainGameHandler", "UIWinHandler", "UIFailHandler"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gui.HandlerAt(i)->TypeName(), order[i]);

    engine::ScopedLogCapture log;
    for (int index : {-1, 4}) {
        gui.ShowGUI(index, {});
        gui.HideGUI(index, {});
        EXPECT_FALSE(gui.IsShowed(index));
        EXPECT_EQ(gui.GetHandler<GUIHandlerBase>(index), nullptr);
        EXPECT_EQ(gui.GetGUI<Velkin::GUI::GUIBase>(index), nullptr);
    }
    EXPECT_TRUE(log.Sink().Lines().empty());
    EXPECT_EQ(gui.GetGUI<Velkin::GUI::GUIBase>(1), nullptr) << "a panel not yet shown has no content";
    EXPECT_EQ(gui.GetHandler<UIWinHandler>(1), nullptr) << "the entry is not a UIWinHandler";
    EXPECT_NE(gui.GetHandler<UIWinHandler>(2), nullptr);
}

TEST_F(GuiManagerTest, IsGuiComparesTheContentsHandler) {
    auto& gui = Velkin::GUI::GUIManager::instance();
    gui.ShowGUI(2, {});
    auto* content = gui.GetGUI<Velkin::GUI::GUIBase>(2);
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(gui.IsGUI(2, *content));
    EXPECT_FALSE(gui.IsGUI(3, *content));
    EXPECT_FALSE(gui.IsGUI(7, *content));
}

TEST_F(GuiManagerTest, SecondManagerRemovesItselfAndTheFirstStays) {
    auto& first = Velkin::GUI::GUIManager::instance();
    auto prefab = engine::Resources::Load<engine::Prefab>(Velkin::GUI::GUIManager::TEMPLATE_PATH);
    engine::GameObject* second = engine::Instantiate(prefab, nullptr);
    engine::Ref<engine::GameObject> secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&Velkin::GUI::GUIManager::instance(), &first);
    EXPECT_EQ(runtime->GetScene().FindObjectsOfType<Velkin::GUI::GUIManager>().size(), 1u);
}

TEST_F(GuiManagerTest, PanelsLostWithGUIRootInASceneLoadAreMadeAgainOnTheNextShow) {
    auto& gui = Velkin::GUI::GUIManager::instance();
    const int index = 1; // the in-game panel
    gui.ShowGUI(index, {});
    Frames(40);
    ASSERT_TRUE(gui.IsShowed(index));
    runtime->GetScene().Load("Next", [](engine::Scene&) {});
    Frames(1);
    ASSERT_EQ(&Velkin::GUI::GUIManager::instance(), &gui) << "the manager survives the load";
    GUIHandlerBase* handler = gui.HandlerAt(index);
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->guiObject) << "the panel went with GUIRoot";
    EXPECT_FALSE(gui.IsShowed(index)) << "a panel that is gone is not showed";
    gui.ShowGUI(index, {});
    Frames(40);
    EXPECT_TRUE(gui.IsShowed(index));
    ASSERT_TRUE(handler->guiObject);
    EXPECT_EQ(handler->guiObject->GetTransform().Parent()->GetGameObject().Name(), "GUIRoot");
    EXPECT_NE(runtime->GetScene().Find("GUIRoot"), nullptr) << "a new root in the new scene";
}

TEST_F(GuiManagerTest, ManagerFoundInTheSceneIsUsedWithoutTheTemplate) {
    engine::GameObject& object = runtime->GetScene().CreateGameObject("Placed");
    auto* placed = object.AddComponent<Velkin::GUI::GUIManager>();
    EXPECT_EQ(&Velkin::GUI::GUIManager::instance(), placed);
    Velkin::GUI::GUIManager::ResetForTests(); // a forgotten static: the scene search finds it again
    EXPECT_EQ(&Velkin::GUI::GUIManager::instance(), placed);
    EXPECT_EQ(placed->HandlerCount(), 0);
}

} // namespace
} // namespace paneltest
