#pragma once
// A bare engine world for the panel framework: a runtime, a panel template made
// from text whose content records its calls, and handlers built in code. No game
// code: the framework is tested on its own (tests/game/gui extends it with the
// game's panels).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "panels/GUIHandlerBase.h"
#include "panels/GUIManager.h"
#include "panels/PanelRegistration.h"

namespace paneltest {

using Velkin::GUI::GUIAnimationType;
using Velkin::GUI::GUIAnimShowHide;
using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIHideAction;
using Velkin::GUI::GUIStatus;

/// Panel content that writes down what reaches it, with the handler's status at the time.
class RecordingPanel : public Velkin::GUI::GUIBase {
public:
    std::vector<std::string> calls;

    bool Show(const Velkin::GUI::GUIParameters& p) override {
        calls.push_back("Show");
        return GUIBase::Show(p);
    }
    void Hide(const Velkin::GUI::GUIParameters& p) override {
        calls.push_back("Hide");
        GUIBase::Hide(p);
    }
    void OnBeginShowing() override { calls.push_back("BeginShowing"); }
    void OnEndShowing() override { calls.push_back("EndShowing@" + StatusName()); }
    void OnBeginHidding() override { calls.push_back("BeginHidding"); }
    void OnEndHidding() override { calls.push_back("EndHidding@" + StatusName()); }

private:
    std::string StatusName() const {
        static const char* names[] = {"Invalid", "Ready", "Showing", "Showed", "Hiding", "Hidden"};
        return handler ? names[static_cast<int>(handler->status)] : "unbound";
    }
};

/// A canvas with two UI children ("A" at (10, 20), "B" at (-30, 40) turned 10° and
/// scaled 2) and one plain child between them; the content records its calls.
inline const char* PANEL_TEMPLATE = R"({
  "name": "Panel", "rectTransform": {},
  "components": [{"type": "Canvas"}, {"type": "RecordingPanel"}],
  "children": [
    {"name": "A", "rectTransform": {"anchoredPosition": [10, 20]}},
    {"name": "Plain", "transform": {"position": [5, 5, 5]}},
    {"name": "B", "rectTransform": {"anchoredPosition": [-30, 40], "rotation": [0, 0, 10], "scale": [2, 2, 1]}}
  ]})";

class PanelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::ComponentRegistry::Instance().Register<RecordingPanel>("RecordingPanel");
        }
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        runtime = std::make_unique<engine::Runtime>();
        engine::AnimationSystem::Install(*runtime);
    }
    void TearDown() override { runtime.reset(); }

    /// The component types the panels use: the engine's and the panel framework's.
    /// A game's fixture adds its own panel types here.
    virtual void RegisterTypes() {
        engine::RegisterEngineTypes();
        Velkin::RegisterPanelTypes();
    }

    static std::shared_ptr<engine::Prefab> Template(const std::string& text = PANEL_TEMPLATE) {
        std::string why;
        auto prefab = engine::Prefab::FromText(text, "test panel", why);
        EXPECT_TRUE(prefab) << "the test template must load: " << why;
        return prefab;
    }

    /// A handler on its own object, of type H, for `prefab`.
    template <class H = GUIHandlerBase>
    H& MakeHandler(std::shared_ptr<engine::Prefab> prefab, GUIAnimationType type,
                   GUIAnimShowHide showAnim = GUIAnimShowHide::MoveHorizontal,
                   engine::AnimationCurve showCurve = engine::AnimationCurve::Linear(0, 1, 0.1f, 0),
                   GUIAnimShowHide hideAnim = GUIAnimShowHide::MoveHorizontal,
                   engine::AnimationCurve hideCurve = engine::AnimationCurve::Linear(0, 0, 0.1f, 1)) {
        engine::GameObject& object = runtime->GetScene().CreateGameObject("Handler");
        H* handler = object.AddComponent<H>();
        handler->guiPrefabObj = std::move(prefab);
        handler->guiAnimType = type;
        handler->showAnim = showAnim;
        handler->showCurve = std::move(showCurve);
        handler->hideAnim = hideAnim;
        handler->hideCurve = std::move(hideCurve);
        return *handler;
    }

    static RecordingPanel* Content(const GUIHandlerBase& handler) { return handler.GetGUI<RecordingPanel>(); }
    /// The calls the content recorded since the last Take, then forgets them.
    static std::vector<std::string> Take(const GUIHandlerBase& handler) {
        RecordingPanel* content = Content(handler);
        if (!content) return {};
        auto calls = content->calls;
        content->calls.clear();
        return calls;
    }
    static engine::Transform& Child(const GUIHandlerBase& handler, const std::string& name) {
        return *handler.guiObject->GetTransform().Find(name);
    }

public:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->RunFrame(1.0 / 60.0);
    }
    /// Runs frames until the status leaves `from` (at most 5 s).
    void RunWhile(const GUIHandlerBase& handler, GUIStatus from) {
        for (int i = 0; i < 300 && handler.status == from; ++i) Frames(1);
    }

    std::unique_ptr<engine::Runtime> runtime;
};

} // namespace paneltest
