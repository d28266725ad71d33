#include "Scripts/GUI/ResultShareButtons.h"

#include "Scripts/GameView.h"
#include "Scripts/drawing/StrokeCode.h"
#include "Scripts/share/SharedPlay.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/platform/Sharing.h"
#include "engine/ui/Text.h"
#include "panels/GUIBase.h"
#include "services/FacebookManager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool isActive) {
    if (object && object->ActiveSelf() != isActive) object->SetActive(isActive);
}
} // namespace

std::optional<std::string> ResultShareButtons::AttemptLink(std::string& why) {
    GameView* view = GameView::Instance();
    if (!view) {
        why = "there is no attempt to share";
        return std::nullopt;
    }
    auto code = view->ShareCode(why);
    if (!code) return std::nullopt;
    // In a browser the link opens the page it was shared from; elsewhere the game's page.
    std::string page = engine::Sharing::PageAddress();
    if (page.empty()) {
        std::string whyNoLink;
        auto configured = Project::FacebookManager::ShareLink(whyNoLink);
        if (!configured) {
            why = "no page address to share (" + whyNoLink + ")";
            return std::nullopt;
        }
        page = *configured;
    }
    return StrokeCode::Link(page, *code);
}

void ResultShareButtons::OnClickShareBtn() {
    std::string why;
    auto link = AttemptLink(why);
    if (!link) {
        engine::Log::Warning("SHARE: nothing shared: ", why);
        return;
    }
    engine::Log::Message("SHARE: ", *link);
    engine::Ref<ResultShareButtons> self(this);
    Project::FacebookManager::I().Share(*link, [self](const engine::ShareResult& result) {
        if (result.status != engine::ShareStatus::Posted || !result.error.empty()) return; // logged by the manager
        if (result.method == engine::ShareMethod::Clipboard && self) self->ShowNotice(COPIED_TEXT);
    });
}

void ResultShareButtons::OnClickTryBtn() {
    GameView* view = GameView::Instance();
    if (!view || !view->Context()) return;
    SharedPlay::Try(view->Context()->stage());
    Leave();
}

void ResultShareButtons::OnClickContinueBtn() {
    SharedPlay::Continue();
    Leave();
}

void ResultShareButtons::Leave() {
    if (GameView* view = GameView::Instance()) view->ResetAll();
    if (auto* panel = GetComponent<Velkin::GUI::GUIBase>()) panel->Hide({});
}

void ResultShareButtons::ShowNotice(const std::string& text) {
    if (!notice) return;
    notice->SetText(text);
    notice->GetGameObject().SetActive(true);
    noticeUntil = engine::Time::UnscaledTime() + NOTICE_SECONDS;
}

void ResultShareButtons::OnEnable() {
    if (notice) notice->GetGameObject().SetActive(false);
    noticeUntil = -1;
    Refresh();
}

void ResultShareButtons::LateUpdate() {
    Refresh();
    if (noticeUntil >= 0 && engine::Time::UnscaledTime() >= noticeUntil) {
        noticeUntil = -1;
        if (notice) notice->GetGameObject().SetActive(false);
    }
}

void ResultShareButtons::Refresh() {
    GameView* view = GameView::Instance();
    bool isShared = view && view->IsSharedRun();
    SetActive(mainButton, !isShared);
    SetActive(shareButton, !isShared);
    SetActive(tryButton, isShared);
    SetActive(continueButton, isShared);
    // The stage label writes the title when the panel shows; a shared run's panel says whose run it was.
    if (isShared && title && title->GetText() != SHARED_TITLE) title->SetText(SHARED_TITLE);
}

void ResultShareButtons::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("title", title);
    v("mainButton", mainButton);
    v("shareButton", shareButton);
    v("tryButton", tryButton);
    v("continueButton", continueButton);
    v("notice", notice);
}
