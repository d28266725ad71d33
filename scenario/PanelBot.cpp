#include "scenario/PanelBot.h"

#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "Scripts/drawing/DrawView.h"
#include "engine/loop/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Time.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "panels/GUIManager.h"

namespace scenario {

namespace {

engine::Button* FirstButtonOf(int panelIndex, bool onlyWhenShowed) {
    auto* handler = Velkin::GUI::GUIManager::instance().GetHandler<Velkin::GUI::GUIHandlerBase>(panelIndex);
    if (!handler || !handler->guiObject) return nullptr;
    if (onlyWhenShowed && !handler->IsShowed()) return nullptr;
    return handler->guiObject->GetComponentInChildren<engine::Button>();
}

bool IsResultPanelHiding() {
    auto& gui = Velkin::GUI::GUIManager::instance();
    for (int index : {GUIName::GUI_UIWinHandler, GUIName::GUI_UIFailHandler})
        if (auto* handler = gui.GetHandler<Velkin::GUI::GUIHandlerBase>(index);
            handler && handler->status == Velkin::GUI::GUIStatus::Hiding)
            return true;
    return false;
}

} // namespace

engine::Button* PanelBot::ShownResultButton() {
    if (engine::Button* next = FirstButtonOf(GUIName::GUI_UIWinHandler, true)) return next;
    return FirstButtonOf(GUIName::GUI_UIFailHandler, true);
}

engine::Button* PanelBot::InGameButton() { return FirstButtonOf(GUIName::GUI_UIMainGameHandler, false); }

std::optional<glm::vec2> PanelBot::ScreenPoint(const engine::Button& button) {
    auto* rect = dynamic_cast<const engine::RectTransform*>(&button.GetTransform());
    engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    engine::Canvas::UpdateAllLayouts();
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::RectTransformUtility::WorldToScreenPoint(canvas->RootCanvas()->EventCamera(), centre);
}

bool PanelBot::Press(engine::Application& app, const engine::Button& button, std::string& why) {
    auto point = ScreenPoint(button);
    if (!point) {
        why = "the button \"" + button.GetGameObject().Name() + "\" has no place on a canvas";
        return false;
    }
    // What a finger would touch there: the button, or something of it.
    engine::GameObject* hit = engine::EventSystem::Raycast(*point);
    if (!hit || !hit->GetTransform().IsChildOf(button.GetTransform())) {
        why = "the button \"" + button.GetGameObject().Name() + "\" is covered by " +
              (hit ? "\"" + hit->Name() + "\"" : std::string("nothing that takes a press"));
        return false;
    }
    engine::InputQueue::Main().Push(engine::InputEvent::PointerDown(*point));
    app.RunFrames(1);
    engine::InputQueue::Main().Push(engine::InputEvent::PointerUp(*point));
    app.RunFrames(1);
    return true;
}

bool PanelBot::StartNextAttempt(engine::Application& app, std::string& why) {
    engine::Ref<GameView> ended(GameView::Instance());
    double stopAt = engine::Time::GameTime() + PANEL_TIMEOUT_SECONDS;
    engine::Button* button = ShownResultButton();
    while (!button && engine::Time::GameTime() < stopAt && !app.GetRuntime().IsQuitRequested()) {
        app.RunFrames(1);
        button = ShownResultButton();
    }
    if (!button) button = InGameButton(); // no result to show: the attempt ran out of time
    if (!button) {
        why = "no result panel showed up and there is no in-game panel to restart from";
        return false;
    }
    if (!Press(app, *button, why)) return false;
    if (!GameView::Instance() || GameView::Instance() == ended.Get()) {
        why = "pressing \"" + button->GetGameObject().Name() + "\" started no new attempt";
        return false;
    }
    // Like a player, draw only once the pressed panel has gone: its button slides or
    // shrinks across the drawing area meanwhile and would take the stroke's press.
    while (IsResultPanelHiding() && engine::Time::GameTime() < stopAt + PANEL_TIMEOUT_SECONDS) app.RunFrames(1);
    return true;
}

bool PanelBot::PlayAttempts(engine::Application& app, const std::vector<glm::vec2>& stroke, std::optional<int> stage,
                            int attempts, const std::function<void(const AttemptResult&)>& onResult,
                            const std::optional<FocusLoss>& focusLoss, std::string& why) {
    DrawView::SetGhostsEnabled(false); // the bot draws what it was given, not over last time's stroke
    try {
        for (int i = 0; i < attempts; ++i) {
            if (i > 0 && !StartNextAttempt(app, why)) return false;
            auto result = i == 0 ? AttemptRunner::Play(app, stroke, stage, focusLoss, why)
                                 : AttemptRunner::DrawAndRun(app, stroke, focusLoss, why);
            if (!result) return false;
            if (onResult) onResult(*result);
        }
        return true;
    } catch (const std::exception& e) { // the panel manager's template is missing, say
        why = e.what();
        return false;
    }
}

} // namespace scenario
