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
    void SetAlpha(float alpha);

    engine::Ref<engine::GameObject> _tutorial;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Color _lineColor{1, 1, 1, 1};
    engine::Ref<engine::RectTransform> _areaRect;
    engine::Ref<engine::Transform> _areaRectTop, _areaRectBottom, _areaRectLeft, _areaRectRight;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::GameObject> _drawSparkVFX;
    glm::vec3 _firstTouch{0.0f};
    std::vector<glm::vec2> _linePoints;
    bool _drawing = false;
};
