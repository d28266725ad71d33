#include "Scripts/drawing/TutorialHint.h"

#include <algorithm>
#include <cmath>

#include "Scripts/drawing/DrawView.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace {

/// Seconds of fading in and out at the ends of a pass.
constexpr float FADE_SECONDS = 0.2f;

} // namespace

glm::vec2 TutorialHint::StrokePoint(float progress) const {
    auto* rect = dynamic_cast<const engine::RectTransform*>(&GetTransform());
    glm::vec2 size = rect ? glm::vec2(rect->GetRect().width, rect->GetRect().height) : glm::vec2(0.0f);
    float t = std::clamp(progress, 0.0f, 1.0f), u = 1.0f - t;
    glm::vec2 fraction = u * u * strokeFrom + 2.0f * u * t * strokeControl + t * t * strokeTo;
    return fraction * size;
}

float TutorialHint::Period() const { return std::max(strokeSeconds + holdSeconds, 0.01f); }

float TutorialHint::Phase() const {
    return static_cast<float>(std::fmod(engine::Time::GameTime() - startTime, static_cast<double>(Period())));
}

float TutorialHint::Progress() const { return strokeSeconds > 0 ? std::min(Phase() / strokeSeconds, 1.0f) : 1.0f; }

void TutorialHint::OnEnable() {
    startTime = engine::Time::GameTime();
    Pose();
}

void TutorialHint::Update() {
    // Out of the way while a stroke is drawn. A stroke the game used takes the surface,
    // and this hint with it, away; one it ignored (a dab, say) leaves the surface
    // waiting, and the hint comes back so that the player sees it is still listening.
    DrawView* surface = GetComponentInParent<DrawView>();
    bool isHidden = surface && surface->IsDrawing();
    if (isHidden != wasHidden) {
        wasHidden = isHidden;
        for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(!isHidden);
        if (!isHidden) startTime = engine::Time::GameTime(); // a fresh pass
    }
    if (!isHidden) Pose();
}

bool TutorialHint::IsShowing() const { return GetGameObject().ActiveInHierarchy() && !wasHidden; }

void TutorialHint::Pose() {
    float progress = Progress();
    if (hand) {
        hand->anchoredPosition = StrokePoint(progress);
        float phase = Phase();
        float alpha = std::clamp(std::min(phase, Period() - phase) / FADE_SECONDS, 0.0f, 1.0f);
        for (engine::Graphic* g : hand->GetGameObject().GetComponentsInChildren<engine::Graphic>()) g->color.a = alpha;
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::RectTransform* dot = dots[i].Get();
        if (!dot) continue;
        float at = static_cast<float>(i + 1) / static_cast<float>(dots.size() + 1);
        dot->anchoredPosition = StrokePoint(at);
        dot->GetGameObject().SetActive(progress >= at);
    }
}

void TutorialHint::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("hand", hand);
    v("dots", dots);
    v("strokeFrom", strokeFrom);
    v("strokeControl", strokeControl);
    v("strokeTo", strokeTo);
    v("strokeSeconds", strokeSeconds);
    v("holdSeconds", holdSeconds);
}
