#pragma once
// Image: a UI graphic that shows a sprite (or a plain colour without one).
// The sprite stretches over the rectangle (or fits it, with preserveAspect); a
// filled image shows the left fillAmount of it.
//
//   {"type": "Image", "sprite": "Sprites/Button", "color": [1, 1, 1, 0.5], "imageType": 2, "fillAmount": 0.3}
//
// In templates the image type is "imageType" (0 simple, 1 sliced, 2 filled), since
// "type" names the component.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };

class Image : public Graphic {
public:
    std::string sprite;           ///< resource path of the sprite; empty: a plain rectangle
    bool preserveAspect = false;  ///< fit the sprite inside the rectangle without stretching
    ImageType type = ImageType::Simple;
    float fillAmount = 1.0f;      ///< Filled: the shown fraction, 0..1

    void DrawUi(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
