#pragma once
// RawImage: a UI graphic that shows a texture as it is (no sprite): a render
// texture's capture, a picture made at run time.
//
//   rawImage->texture = capture;          // a Texture2D
//   rawImage->uvRect = {0, 0, 0.5f, 1};  // the left half of it
//   rawImage->renderTexture = studio->StartCamera();  // or what a camera draws, live
//
//   {"type": "RawImage", "texture": {"asset": "Textures/Photo"}, "uvRect": [0, 0, 1, 1]}
//
// A render texture, when set, is shown instead of `texture` (it is made at run time,
// so templates cannot name one). Without either it draws a plain rectangle in `color`.
#include <memory>

#include "engine/object/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;
class Texture2D;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    /// The part of the texture shown, in texture coordinates: x, y (lower left), width, height.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void DrawUi(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
