#include "Scripts/drawing/DrawView.h"

#include <algorithm>
#include <cmath>

#include "Scripts/drawing/StrokeRelease.h"
#include "Scripts/drawing/StrokeCode.h"
#include "engine/object/Time.h"
#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/object/Screen.h"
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

void DrawView::Awake() {
    if (_areaRect) {
        _regionMin = _areaRect->anchorMin;
        _regionMax = _areaRect->anchorMax;
        _hasRegion = true;
    }
    FitArea();
}

void DrawView::FitArea() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    const engine::Rect safe = engine::Screen::SafeArea();
    _fittedFor = {w, h};
    _fittedSafe = safe;
    // The template's region is a share of the safe area (the whole screen without
    // insets): the area and its caption stay clear of a notch or a home bar.
    glm::dvec2 lo(_regionMin), hi(_regionMax);
    glm::dvec2 screen(w, h), reference(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    glm::dvec2 origin(safe.x, safe.y), room(safe.width, safe.height);
    const bool isWholeScreen = origin == glm::dvec2(0.0) && room == screen;
    glm::dvec2 region = (hi - lo) * room, referenceRegion = (hi - lo) * reference;
    _areaCenter = origin + (lo + hi) * 0.5 * room;
    _referenceCenter = (lo + hi) * 0.5 * reference;
    _referenceMin = lo * reference;
    _referenceMax = hi * reference;
    _screenPerReference = 1.0;
    if (!_hasRegion || referenceRegion.x <= 0 || referenceRegion.y <= 0) return;
    double byWidth = region.x / referenceRegion.x, byHeight = region.y / referenceRegion.y;
    _screenPerReference = std::min(byWidth, byHeight);
    // A screen of the reference shape keeps the template's anchors as they are.
    glm::dvec2 anchorMin = lo, anchorMax = hi; // shares of the safe area
    if (byWidth > byHeight) {
        double half = referenceRegion.x * _screenPerReference * 0.5 / room.x, centre = (lo.x + hi.x) * 0.5;
        anchorMin.x = centre - half;
        anchorMax.x = centre + half;
    } else if (byHeight > byWidth) {
        double half = referenceRegion.y * _screenPerReference * 0.5 / room.y, centre = (lo.y + hi.y) * 0.5;
        anchorMin.y = centre - half;
        anchorMax.y = centre + half;
    }
    if (!isWholeScreen) { // the anchors are shares of the canvas, which covers the whole screen
        anchorMin = (origin + anchorMin * room) / screen;
        anchorMax = (origin + anchorMax * room) / screen;
    }
    _areaRect->anchorMin = glm::vec2(anchorMin);
    _areaRect->anchorMax = glm::vec2(anchorMax);
}

glm::dvec2 DrawView::ToReferenceScreen(glm::dvec2 screen) const {
    // In double, from the unrounded position: on the reference screen (scale 1, the
    // same centre) the point comes back bit for bit, and a point sent from the
    // reference screen (ReferenceToScreen) comes back to within far less than a float step.
    return _referenceCenter + (screen - _areaCenter) / _screenPerReference;
}

glm::dvec2 DrawView::ReferenceToScreen(glm::dvec2 reference) const {
    return _areaCenter + (reference - _referenceCenter) * _screenPerReference;
}

glm::vec3 DrawView::ReferenceScreenToPlane(glm::dvec2 reference) const {
    // The UI camera's screen-to-world conversion as the reference screen makes it.
    glm::vec3 viewport{static_cast<float>(reference.x) / static_cast<float>(REFERENCE_WIDTH),
                       static_cast<float>(reference.y) / static_cast<float>(REFERENCE_HEIGHT), 5.0f};
    return _uiCamera->ViewportToWorldPoint(viewport, static_cast<float>(REFERENCE_WIDTH) / static_cast<float>(REFERENCE_HEIGHT));
}

glm::vec3 DrawView::ScreenToDrawingPlane(glm::dvec2 screen) const {
    if (!_uiCamera) return glm::vec3(glm::vec2(screen), 0.0f);
    return ReferenceScreenToPlane(ToReferenceScreen(screen));
}

std::pair<glm::vec2, glm::vec2> DrawView::PlaneArea() const {
    if (!_uiCamera) return {glm::vec2(0.0f), glm::vec2(0.0f)};
    return {glm::vec2(ReferenceScreenToPlane(_referenceMin)), glm::vec2(ReferenceScreenToPlane(_referenceMax))};
}

glm::dvec2 DrawView::MarkerOnReference(const engine::Transform* marker) const {
    glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(_uiCamera.Get(), marker->Position());
    return ToReferenceScreen(screen);
}

glm::vec3 DrawView::PinnedSample(glm::dvec2 screen) const {
    if (!_uiCamera) return glm::vec3(glm::vec2(screen), 0.0f);
    glm::dvec2 r = ToReferenceScreen(screen);
    // The four edge tests of the area, on the reference screen, where every screen agrees.
    if (_areaRect) {
        if (r.y >= _referenceMax.y && _areaRectTop) r.y = MarkerOnReference(_areaRectTop.Get()).y;
        if (r.y <= _referenceMin.y && _areaRectBottom) r.y = MarkerOnReference(_areaRectBottom.Get()).y;
        if (r.x <= _referenceMin.x && _areaRectLeft) r.x = MarkerOnReference(_areaRectLeft.Get()).x;
        if (r.x >= _referenceMax.x && _areaRectRight) r.x = MarkerOnReference(_areaRectRight.Get()).x;
    }
    return ReferenceScreenToPlane(r);
}

glm::vec3 DrawView::DrawingPlaneToShown(glm::vec2 plane) const {
    if (!_uiCamera) return glm::vec3(plane, 0.0f);
    // The plane is an affine image of the reference screen: invert it along its two axes.
    glm::vec3 origin = ReferenceScreenToPlane({0.0, 0.0});
    glm::vec3 ex = ReferenceScreenToPlane({REFERENCE_WIDTH, 0.0}) - origin;
    glm::vec3 ey = ReferenceScreenToPlane({0.0, REFERENCE_HEIGHT}) - origin;
    glm::vec3 d = glm::vec3(plane, origin.z) - origin;
    glm::dvec2 reference(glm::dot(d, ex) / glm::dot(ex, ex) * REFERENCE_WIDTH,
                         glm::dot(d, ey) / glm::dot(ey, ey) * REFERENCE_HEIGHT);
    glm::dvec2 screen = ReferenceToScreen(reference);
    return _uiCamera->ScreenToWorldPoint({static_cast<float>(screen.x), static_cast<float>(screen.y), 5.0f});
}

void DrawView::PointerDown(const engine::PointerEventData& eventData) {
    if (_isInputLocked) return;
    // The moves before the drag threshold is passed belong to the stroke too: kept until the drag begins.
    _strokeFinger = eventData.pointerId;
    _isPressed = true;
    _pressSamples.clear();
    _sampledFrame = engine::Time::FrameCount(); // the press frame's only position is the press
    const std::vector<glm::dvec2>& path = engine::Input::GetTouchPath(_strokeFinger);
    _pressPosition = path.empty() ? glm::dvec2(eventData.pressPosition) : path.front();
}

namespace {
thread_local bool areGhostsEnabled = true;
}

void DrawView::SetGhostsEnabled(bool isEnabled) { areGhostsEnabled = isEnabled; }

void DrawView::BeginDrag(const engine::PointerEventData& eventData) {
    if (_isInputLocked) return;
    // The press as the platform reported it, unrounded, when this surface saw it.
    bool hasPress = _isPressed && _strokeFinger == eventData.pointerId;
    StartStroke(hasPress ? _pressPosition : glm::dvec2(eventData.pressPosition), eventData.pointerId);
    if (hasPress) {
        for (glm::dvec2 screen : _pressSamples) AddSample(screen);
        _samplesTaken += static_cast<int>(_pressSamples.size());
    }
    _pressSamples.clear();
    _isPressed = false;
    _isOwnDrag = false;
}

void DrawView::StartStroke(glm::dvec2 screen, int finger) {
    HideGhost();
    _dragStartTime = engine::Time::GameTime();
    offsetY0 = 2;
    _strokeFinger = finger;
    _firstTouch = ScreenToDrawingPlane(screen);
    _linePoints = {glm::vec2(_firstTouch.x, _firstTouch.y + offsetY0)};
    _samplesTaken = 1;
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

void DrawView::AddSample(glm::dvec2 screen) {
    glm::vec3 s = PinnedSample(screen);
    glm::vec2 c(s.x, s.y + offsetY0);
    if (checkDistance(c) && std::find(_linePoints.begin(), _linePoints.end(), c) == _linePoints.end()) _linePoints.push_back(c);
}

void DrawView::TakeFrameSamples() {
    int frame = engine::Time::FrameCount();
    if (_sampledFrame == frame) return;
    _sampledFrame = frame;
    const std::vector<glm::dvec2>& path = engine::Input::GetTouchPath(_strokeFinger);
    if (_drawing) {
        if (path.empty()) {
            // No move reported this frame: the pointer where it is (a stroke begun by
            // code rather than by a finger follows the pointer this way).
            glm::vec3 mouse = engine::Input::MousePosition();
            AddSample({mouse.x, mouse.y});
        }
        for (glm::dvec2 screen : path) AddSample(screen);
        _samplesTaken += static_cast<int>(path.size());
    } else if (_isPressed) {
        _pressSamples.insert(_pressSamples.end(), path.begin(), path.end());
    }
}

bool DrawView::IsInsideArea(glm::dvec2 screen) const {
    glm::dvec2 r = ToReferenceScreen(screen);
    return r.x > _referenceMin.x && r.x < _referenceMax.x && r.y > _referenceMin.y && r.y < _referenceMax.y;
}

const engine::Touch* DrawView::StrokeTouch() const {
    for (const engine::Touch& t : engine::Input::GetTouches())
        if (t.fingerId == _strokeFinger) return &t;
    return nullptr;
}

void DrawView::FollowEnteringFinger() {
    // A finger that went down on nothing (above the area, over the course) and slides
    // into the area draws from where it enters; it is this surface's own drag.
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events || !events->IsPointerDown()) return;
    const engine::PointerEventData& pointer = events->PointerData();
    if (pointer.pointerPress || pointer.pointerDrag || !_areaRect || !_uiCamera) return;
    const std::vector<glm::dvec2>& path = engine::Input::GetTouchPath(pointer.pointerId);
    for (size_t i = 0; i < path.size(); ++i) {
        if (!IsInsideArea(path[i])) continue;
        StartStroke(path[i], pointer.pointerId);
        _isOwnDrag = true;
        _sampledFrame = engine::Time::FrameCount();
        for (size_t k = i + 1; k < path.size(); ++k) AddSample(path[k]);
        _samplesTaken = static_cast<int>(path.size() - i);
        return;
    }
}

void DrawView::Update() {
    if (_fittedFor != glm::ivec2(engine::Screen::Width(), engine::Screen::Height()) || _fittedSafe != engine::Screen::SafeArea())
        FitArea();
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
    if (_drawing || _isPressed) TakeFrameSamples();
    if (_isPressed && !_drawing) {
        // Lifted (or gone) before the drag began: a tap, not a stroke.
        const engine::Touch* t = StrokeTouch();
        if (!t || t->phase == engine::TouchPhase::Ended || t->phase == engine::TouchPhase::Canceled) {
            _isPressed = false;
            _pressSamples.clear();
        }
    }
    if (!_drawing && !_isPressed && !_isInputLocked) FollowEnteringFinger();
    if (_drawing && _isOwnDrag) {
        const engine::Touch* t = StrokeTouch();
        if (!t || t->phase == engine::TouchPhase::Ended || t->phase == engine::TouchPhase::Canceled) EndDrag();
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
    // The stroke lies on the drawing plane; the line shows it under the finger on this screen.
    for (const glm::vec2& p : _linePoints) {
        glm::vec3 shown = DrawingPlaneToShown({p.x, p.y - offsetY0});
        positions.emplace_back(shown.x, shown.y, z);
    }
    _lineRenderer->SetPositions(positions);
}

void DrawView::EndDrag() {
    if (_isInputLocked) return;
    // The moves of the frame the finger lifted in, up to where it lifted.
    if (_drawing) TakeFrameSamples();
    _drawing = false;
    _isOwnDrag = false;
    _isPressed = false;
    size_t n = _linePoints.size();
    // Every pointer position the stroke took, kept or not: a slow device must not lose any.
    engine::Log::Message("STROKE SAMPLES: ", _samplesTaken);
    engine::Log::Message("COUNT: ", n, " TOLERENT: ", StrokeRelease::SimplifyTolerance(n));
    double millis = (engine::Time::GameTime() - _dragStartTime) * 1000.0;
    HandOn(StrokeRelease::Played(_linePoints),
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
    std::vector<glm::vec2> smoothed = StrokeRelease::Smoothed(_playedPoints);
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
    for (const glm::vec2& p : points) {
        glm::vec3 shown = DrawingPlaneToShown({p.x, p.y - 2.0f});
        positions.emplace_back(shown.x, shown.y, z);
    }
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
    _isOwnDrag = false;
    _isPressed = false;
    _pressSamples.clear();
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
