#pragma once
// DrawView: the surface on which the player draws the stroke that becomes the body.
// While a drag is in progress it samples the pointer every frame on the drawing
// plane (5 units in front of the UI camera), pins samples to the drawing area's
// edges and shows the line; on release it simplifies and smooths the stroke,
// hands it to `onDrawPoints` and fades the line out.
//
// One drawing plane for every screen: the plane is the one a 540×960 window
// gives (REFERENCE_WIDTH × REFERENCE_HEIGHT). On a screen of another shape the
// area keeps its shape there, letterboxed and centred in the region its template
// anchors give, and a point of the area maps to the world point that the same
// point of the area gives on the reference screen: the same finger path, in area
// coordinates, makes the same body on every screen. Positions are read unrounded
// (Input::GetTouchPath), and on the reference screen the mapping is exactly the UI
// camera's own.
//
// Every pointer position the platform reported is a sample, in order, however few
// frames the stroke spans; the moves between the press and the drag threshold
// belong to the stroke too. A finger that goes down on nothing (above the area)
// and slides in starts a stroke where it enters; its lift ends it.
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Ref.h"

namespace engine {
class Camera;
struct Touch;
class LineRenderer;
struct PointerEventData;
} // namespace engine

class DrawView : public engine::Behaviour {
public:
    static inline const char* TEMPLATE_PATH = "Prefabs/Game/DrawView";
    static constexpr float smoothness = 0.1f;
    static constexpr int REFERENCE_WIDTH = 540, REFERENCE_HEIGHT = 960;

    static DrawView* Create(engine::Transform* parent);

    void SetContext(std::function<void(const std::vector<glm::vec2>&, const glm::vec2&)> callback) {
        onDrawPoints = std::move(callback);
    }
    /// Bound in the template to the drawing area's drag events. The stroke starts
    /// where the finger went down (the press), not where the drag threshold was
    /// passed: the samples in between would otherwise be lost.
    void BeginDrag(const engine::PointerEventData& eventData);
    /// Bound to the area's pointer down: the moves until the drag begins are kept for it.
    void PointerDown(const engine::PointerEventData& eventData);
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
    void Reset();
    void Hide();
    bool HasDrawing() const { return !_linePoints.empty(); }
    engine::GameObject* DrawSpark() const { return _drawSparkVFX.Get(); }
    /// The stroke so far (raised by offsetY0).
    const std::vector<glm::vec2>& LinePoints() const { return _linePoints; }
    bool IsDrawing() const { return _drawing; }
    /// Pointer positions the current (or last) stroke took, its press included, before
    /// the spacing test; logged as "STROKE SAMPLES: n" when it ends.
    int SamplesTaken() const { return _samplesTaken; }
    engine::RectTransform* Area() const { return _areaRect.Get(); }
    engine::Camera* UiCamera() const { return _uiCamera.Get(); }
    /// A screen point on the drawing plane (world units, 5 in front of the UI camera as on
    /// the reference screen), through the letterboxed area.
    glm::vec3 ScreenToDrawingPlane(glm::dvec2 screen) const;
    /// The point of the reference screen that a point of this screen stands for, and back.
    glm::dvec2 ToReferenceScreen(glm::dvec2 screen) const;
    glm::dvec2 ReferenceToScreen(glm::dvec2 reference) const;
    /// The area's lower-left and upper-right corners on the drawing plane (not raised).
    std::pair<glm::vec2, glm::vec2> PlaneArea() const;
    /// Where a point of the drawing plane shows on this screen (world, on the UI camera's plane).
    glm::vec3 DrawingPlaneToShown(glm::vec2 plane) const;
    /// Fits the area to this screen (letterboxed); done on its own when the screen changes.
    void FitArea();

    void Reflect(engine::FieldVisitor& visitor) override;

    std::function<void(const std::vector<glm::vec2>& points, const glm::vec2& firstTouch)> onDrawPoints;
    float offsetY0 = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void StartStroke(glm::dvec2 screen, int finger);
    /// One pointer position of the stroke: pinned, raised, spaced, appended.
    void AddSample(glm::dvec2 screen);
    /// Every position the stroke's finger took this frame (once a frame).
    void TakeFrameSamples();
    void FollowEnteringFinger();
    bool IsInsideArea(glm::dvec2 screen) const;
    const engine::Touch* StrokeTouch() const;
    glm::vec3 ReferenceScreenToPlane(glm::dvec2 reference) const;
    /// The pointer's sample on the plane, pinned to the area's edges (what the stroke records).
    glm::vec3 PinnedSample(glm::dvec2 screen) const;
    /// A marker's place on the reference screen (its coordinate along the edge it marks).
    glm::dvec2 MarkerOnReference(const engine::Transform* marker) const;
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
    engine::Ref<engine::LineRenderer> _ghostLine; ///< optional: the previous attempt's stroke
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
    // The finger of the stroke (or of the press waiting for its drag), and its samples.
    int _strokeFinger = 0;
    bool _isPressed = false;
    bool _isOwnDrag = false; ///< begun by a finger entering the area, ended by its lift
    glm::dvec2 _pressPosition{0.0};
    std::vector<glm::dvec2> _pressSamples;
    int _sampledFrame = -1;
    int _samplesTaken = 0; ///< pointer positions the stroke took (its press included)
    // The area's region (its template anchors) and its fit to the current screen.
    glm::vec2 _regionMin{0.0f}, _regionMax{1.0f};
    bool _hasRegion = false;
    glm::ivec2 _fittedFor{0, 0};
    engine::Rect _fittedSafe; ///< the screen's safe area it was fitted to
    glm::dvec2 _areaCenter{0.0}, _referenceCenter{0.0};
    glm::dvec2 _referenceMin{0.0}, _referenceMax{0.0}; ///< the area on the reference screen
    double _screenPerReference = 1.0;                  ///< screen pixels per reference pixel
};
