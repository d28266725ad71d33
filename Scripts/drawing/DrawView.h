#pragma once
// DrawView: the surface on which the player draws the stroke that becomes the body.
// While a drag is in progress it samples the pointer every frame on the drawing
// plane (5 units in front of the UI camera), pins samples to the drawing area's
// edges and shows the line; on release it simplifies and smooths the stroke,
// hands it to `onDrawPoints` and fades the line out.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Ref.h"

namespace engine {
class Camera;
class LineRenderer;
struct PointerEventData;
} // namespace engine

class DrawView : public engine::Behaviour {
public:
    static inline const char* TEMPLATE_PATH = "Prefabs/Game/DrawView";
    static constexpr float smoothness = 0.1f;

    static DrawView* Create(engine::Transform* parent);

    void SetContext(std::function<void(const std::vector<glm::vec2>&, const glm::vec2&)> callback) {
        onDrawPoints = std::move(callback);
    }
    /// Bound in the template to the drawing area's drag events. The stroke starts
    /// where the finger went down (the press), not where the drag threshold was
    /// passed: the samples in between would otherwise be lost.
    void BeginDrag(const engine::PointerEventData& eventData);
    void EndDrag();
    /// Plays a stroke that was drawn before (a shared run): `points` as the game
    /// played them (simplified, on the code's grid, raised by the offset). The line
    /// grows along them over `drawMillis` of game time, as the finger drew it; then
    /// the stroke enters the pipeline where a drag's would (smoothing, callback).
    /// The player's drags are ignored from now on.
    void Replay(const std::vector<glm::vec2>& points, int drawMillis);
    bool IsReplaying() const { return _isReplaying; }
    /// The last stroke handed on, as played: simplified and on the code's grid.
    const std::vector<glm::vec2>& PlayedPoints() const { return _playedPoints; }
    /// How long that stroke took to draw, in milliseconds of game time.
    int PlayedDrawMillis() const { return _playedDrawMillis; }

    /// The previous attempt's stroke, shown faintly until the player starts drawing
    /// (empty: none). Only while ghosts are enabled.
    void ShowGhost(const std::vector<glm::vec2>& points);
    bool IsGhostShown() const;
    /// Bots draw without the ghost (process-wide; on by default).
    static void SetGhostsEnabled(bool isEnabled);
    static bool AreGhostsEnabled();
    void Reset();
    void Hide();
    bool HasDrawing() const { return !_linePoints.empty(); }
    engine::GameObject* DrawSpark() const { return _drawSparkVFX.Get(); }
    /// The stroke so far (raised by offsetY0).
    const std::vector<glm::vec2>& LinePoints() const { return _linePoints; }
    bool IsDrawing() const { return _drawing; }
    engine::RectTransform* Area() const { return _areaRect.Get(); }
    engine::Camera* UiCamera() const { return _uiCamera.Get(); }

    void Reflect(engine::FieldVisitor& visitor) override;

    std::function<void(const std::vector<glm::vec2>& points, const glm::vec2& firstTouch)> onDrawPoints;
    float offsetY0 = 0;

protected:
    void Update() override;

private:
    glm::vec3 PointerWorld() const;
    glm::vec3 ScreenToDrawingPlane(glm::vec2 screen) const;
    bool checkDistance(const glm::vec2& pos) const;
    void DrawLine();
    void FadeOut(float speed);
    /// The end of every stroke, drawn or replayed: `played` are its simplified points on the grid.
    void HandOn(std::vector<glm::vec2> played, int drawMillis);
    void HideGhost();
    void SetAlpha(float alpha);

    engine::Ref<engine::GameObject> _tutorial;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Color _lineColor{1, 1, 1, 1};
    engine::Ref<engine::RectTransform> _areaRect;
    engine::Ref<engine::Transform> _areaRectTop, _areaRectBottom, _areaRectLeft, _areaRectRight;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::GameObject> _drawSparkVFX;
    engine::Ref<engine::LineRenderer> _ghostLine;  ///< optional: the previous attempt's stroke
    glm::vec3 _firstTouch{0.0f};
    std::vector<glm::vec2> _linePoints;
    bool _drawing = false;
    double _dragStartTime = 0;
    std::vector<glm::vec2> _playedPoints;
    int _playedDrawMillis = 0;
    bool _isReplaying = false;
    bool _isInputLocked = false;
    std::vector<glm::vec2> _replayPoints;
    int _replayMillis = 0;
    double _replayStartTime = 0;
};
