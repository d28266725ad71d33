#pragma once
// RawImage: a UI graphic that shows a texture as it is (no sprite): a render
// texture's capture, a picture made at run time.
//
//   rawImage->texture = capture;          // a Texture2D
//   rawImage->uvRect = {0, 0, 0.5f, 1};  // the left half of it
//
//   {"type": "RawImage", "texture": {"asset": "Textures/Photo"}, "uvRect": [0, 0, 1, 1]}
//
// Without a texture it draws a plain rectangle in `color`.
#include <memory>

#include "engine/object/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture shown, in texture coordinates: x, y (lower left), width, height.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void DrawUi(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
