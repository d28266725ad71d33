#pragma once
// LimitedCanvas: keeps a canvas's content inside a centred area whose aspect ratio
// never exceeds `maxAspectRatio` (width/height or height/width), covering the rest
// with black bars (veils), and gives it ten ordered layer slots.
//
// Its creation step builds, under the canvas: "Container" (full size) holding
// "slot-0" .. "slot-9" (full size, slot 0 drawn first), then "topVeil",
// "bottomVeil", "leftVeil" and "rightVeil" (black images drawn over the slots).
// Every frame it sizes the container and the veils from the canvas's size delta.
//
//   limitedCanvas->Insert(screen, 3);   // screen (a rect object) fills slot 3
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Ref.h"

namespace Tessel::Core {

class LimitedCanvas : public engine::Behaviour {
public:
    static constexpr int SLOT_COUNT = 10;

    float maxAspectRatio = 2.0555556f; // 37 / 18
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::RectTransform> containerRect;
    std::vector<engine::Ref<engine::RectTransform>> veilVRects; ///< top, bottom
    std::vector<engine::Ref<engine::RectTransform>> veilHRects; ///< left, right
    std::vector<engine::Ref<engine::GameObject>> slots;

    /// Makes `go` (which must carry a rect transform) a full-size child of the slot
    /// `slot`, clamped to 0 .. 9.
    void Insert(engine::GameObject& go, int slot);
    /// Takes effect in the next frame's update.
    void SetMaxAspectRatio(float ratio) { maxAspectRatio = ratio; }
    /// The per-frame sizing, now.
    void ApplyLimits();

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override { ApplyLimits(); }

private:
    engine::RectTransform* CreateVeil(const std::string& veilName, glm::vec2 anchoredPosition, glm::vec2 ancorMin,
                                      glm::vec2 anchorMax, glm::vec2 pivot);
    static void Spread(engine::RectTransform& rect);
};

} // namespace Tessel::Core
