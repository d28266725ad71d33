#include "Scripts/drawing/DrawView.h"

#include <algorithm>

#include "Scripts/drawing/LineSmoother.h"
#include "Scripts/drawing/StrokeCode.h"
#include "engine/object/Time.h"
#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Polyline.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

using engine::tween::Tween;

DrawView* DrawView::Create(engine::Transform* parent) {
    return engine::InstantiateTemplate<DrawView>(TEMPLATE_PATH, parent, "DrawView");
}

glm::vec3 DrawView::ScreenToDrawingPlane(glm::vec2 screen) const {
    if (!_uiCamera) return glm::vec3(screen.x, screen.y, 0.0f);
    return _uiCamera->ScreenToWorldPoint({screen.x, screen.y, 5.0f});
}

glm::vec3 DrawView::PointerWorld() const {
    glm::vec3 mouse = engine::Input::MousePosition();
    return ScreenToDrawingPlane({mouse.x, mouse.y});
}

namespace {
thread_local bool areGhostsEnabled = true;
}

void DrawView::SetGhostsEnabled(bool isEnabled) { areGhostsEnabled = isEnabled; }
bool DrawView::AreGhostsEnabled() { return areGhostsEnabled; }

void DrawView::BeginDrag(const engine::PointerEventData& eventData) {
    if (_isInputLocked) return;
    HideGhost();
    _dragStartTime = engine::Time::GameTime();
    offsetY0 = 2;
    _firstTouch = ScreenToDrawingPlane(eventData.pressPosition);
    _linePoints = {glm::vec2(_firstTouch.x, _firstTouch.y + offsetY0)};
    if (_lineRenderer) Tween::KillTarget(_lineRenderer.Get());
    Tween::Kill("LineWidthMulti");
    if (_lineRenderer) {
        _lineRenderer->startColor = _lineColor;
        _lineRenderer->endColor = _lineColor;
        _lineRenderer->widthMultiplier = 1;
    }
    Tween::Kill("fadeOut");
    SetAlpha(1);
    _drawing = true;
}

void DrawView::Update() {
    if (_isReplaying) {
        // The line grows along the stroke's length at the pace it was drawn.
        double seconds = _replayMillis / 1000.0;
        double share = seconds > 0 ? (engine::Time::GameTime() - _replayStartTime) / seconds : 1.0;
        if (share >= 1.0) {
            _isReplaying = false;
            _linePoints = _replayPoints;
            DrawLine();
            HandOn(_replayPoints, _replayMillis);
            return;
        }
        float total = 0;
        for (size_t i = 1; i < _replayPoints.size(); ++i) total += glm::length(_replayPoints[i] - _replayPoints[i - 1]);
        float left = static_cast<float>(share) * total;
        _linePoints = {_replayPoints.front()};
        for (size_t i = 1; i < _replayPoints.size() && left > 0; ++i) {
            glm::vec2 a = _replayPoints[i - 1], b = _replayPoints[i];
            float length = glm::length(b - a);
            if (length <= left) {
                _linePoints.push_back(b);
                left -= length;
            } else {
                _linePoints.push_back(a + (b - a) * (left / length));
                left = 0;
            }
        }
    }
    if (_drawing) {
        glm::vec3 s = PointerWorld();
        if (_areaRect) {
            glm::vec3 mouse = engine::Input::MousePosition();
            glm::vec2 local{0.0f};
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_areaRect, {mouse.x, mouse.y}, _uiCamera.Get(),
                                                                             local);
            engine::Rect r = _areaRect->GetRect();
            float h = r.height, w = r.width;
            if (local.y >= h / 2 && _areaRectTop) s.y = _areaRectTop->Position().y;
            if (local.y <= -h / 2 && _areaRectBottom) s.y = _areaRectBottom->Position().y;
            if (local.x <= -w / 2 && _areaRectLeft) s.x = _areaRectLeft->Position().x;
            if (local.x >= w / 2 && _areaRectRight) s.x = _areaRectRight->Position().x;
        }
        glm::vec2 c(s.x, s.y + offsetY0);
        if (checkDistance(c) && std::find(_linePoints.begin(), _linePoints.end(), c) == _linePoints.end())
            _linePoints.push_back(c);
    }
    DrawLine();
}

bool DrawView::checkDistance(const glm::vec2& pos) const {
    if (_linePoints.empty()) return true;
    return glm::length(pos - _linePoints.back()) > 0.1f;
}

void DrawView::DrawLine() {
    if (!_lineRenderer) return;
    float z = GetTransform().Position().z;
    std::vector<glm::vec3> positions;
    positions.reserve(_linePoints.size());
    for (const glm::vec2& p : _linePoints) positions.emplace_back(p.x, p.y - offsetY0, z);
    _lineRenderer->SetPositions(positions);
}

void DrawView::EndDrag() {
    if (_isInputLocked) return;
    _drawing = false;
    size_t n = _linePoints.size();
    float tolerance = std::min(static_cast<float>(n) / 20000.0f, 0.05f);
    engine::Log::Message("COUNT: ", n, " TOLERENT: ", tolerance);
    std::vector<glm::vec2> simplified = engine::Polyline::Simplify(_linePoints, tolerance);
    double millis = (engine::Time::GameTime() - _dragStartTime) * 1000.0;
    HandOn(StrokeCode::Quantise(simplified),
           static_cast<int>(std::clamp(millis + 0.5, 0.0, static_cast<double>(StrokeCode::MAX_DRAW_MILLIS))));
}

void DrawView::Replay(const std::vector<glm::vec2>& points, int drawMillis) {
    _isInputLocked = true;
    _drawing = false;
    HideGhost();
    if (points.empty()) return;
    offsetY0 = 2;
    _replayPoints = StrokeCode::Quantise(points);
    _replayMillis = std::max(drawMillis, 0);
    _replayStartTime = engine::Time::GameTime();
    _firstTouch = glm::vec3(_replayPoints.front().x, _replayPoints.front().y - offsetY0, _firstTouch.z);
    _linePoints = {_replayPoints.front()};
    if (_lineRenderer) {
        _lineRenderer->startColor = _lineColor;
        _lineRenderer->endColor = _lineColor;
        _lineRenderer->widthMultiplier = 1;
    }
    SetAlpha(1);
    _isReplaying = true;
}

// Every stroke the game plays passes here on the code's grid, so that a shared
// code holds exactly what was played and its replay joins the pipeline here.
void DrawView::HandOn(std::vector<glm::vec2> played, int drawMillis) {
    engine::Log::Message("COUNT After: ", played.size());
    _playedPoints = std::move(played);
    _playedDrawMillis = drawMillis;
    std::vector<glm::vec2> smoothed = LineSmoother::SmoothLine(_playedPoints, smoothness);
    if (onDrawPoints) onDrawPoints(smoothed, glm::vec2(_firstTouch.x, _firstTouch.y));
    FadeOut(0.75f);
}

void DrawView::ShowGhost(const std::vector<glm::vec2>& points) {
    if (!_ghostLine) return;
    if (!areGhostsEnabled || points.size() < 2) {
        HideGhost();
        return;
    }
    // Played points are raised by the offset; the ghost lies under the finger like the line.
    float z = GetTransform().Position().z;
    std::vector<glm::vec3> positions;
    positions.reserve(points.size());
    for (const glm::vec2& p : points) positions.emplace_back(p.x, p.y - 2.0f, z);
    _ghostLine->SetPositions(positions);
    _ghostLine->GetGameObject().SetActive(true);
}

bool DrawView::IsGhostShown() const {
    return _ghostLine && _ghostLine->GetGameObject().ActiveSelf() && _ghostLine->PositionCount() > 0;
}

void DrawView::HideGhost() {
    if (!_ghostLine) return;
    _ghostLine->SetPositionCount(0);
    _ghostLine->GetGameObject().SetActive(false);
}

void DrawView::FadeOut(float speed) {
    if (!_lineRenderer) return;
    engine::Ref<engine::LineRenderer> line = _lineRenderer;
    Tween::Value([line] { return line ? line->widthMultiplier : 1.0f; },
                 [line](float value) {
                     if (line) line->widthMultiplier = value;
                 },
                 1.1f, 1.0f)
        .SetId("LineWidthMulti")
        .SetTarget(_lineRenderer.Get());
    engine::Ref<DrawView> self(this);
    Tween::Value([] { return 1.0f; },
                 [self](float value) {
                     if (self) self->SetAlpha(value);
                 },
                 0.0f, speed)
        .SetId("fadeOut")
        .SetTarget(_lineRenderer.Get());
}

void DrawView::SetAlpha(float alpha) {
    if (!_lineRenderer) return;
    auto material = _lineRenderer->GetMaterial();
    if (!material) return;
    engine::Color c = material->GetColor("_Color");
    c.a = alpha;
    material->SetColor("_Color", c);
}

void DrawView::Reset() {
    _linePoints.clear();
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
    _drawing = false;
}

void DrawView::Hide() { GetGameObject().SetActive(false); }

void DrawView::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("_tutorial", _tutorial);
    v("_lineRenderer", _lineRenderer);
    v("_lineColor", _lineColor);
    v("_areaRect", _areaRect);
    v("_areaRectTop", _areaRectTop);
    v("_areaRectBottom", _areaRectBottom);
    v("_areaRectLeft", _areaRectLeft);
    v("_areaRectRight", _areaRectRight);
    v("_uiCamera", _uiCamera);
    v("_drawSparkVFX", _drawSparkVFX);
    v("_ghostLine", _ghostLine);
}
