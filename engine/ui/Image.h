#pragma once
// Image: a UI graphic that shows a sprite (or a plain colour without one).
//
//   {"type": "Image", "sprite": {"asset": "Sprites/Button"}, "color": [1, 1, 1, 0.5],
//    "imageType": 2, "fillMethod": 4, "fillOrigin": 2, "fillAmount": 0.3, "fillClockwise": false}
//
// In templates the image type is "imageType", since "type" names the component.
// - Simple: the sprite stretched over the rectangle (or fitted, with preserveAspect).
// - Sliced: nine slices by the sprite's border: the corners keep their size (in
//   canvas units: border pixels × 100 / (the sprite's pixels per unit ×
//   pixelsPerUnitMultiplier)), the edges stretch along one axis, the centre along
//   both (left out without fillCenter). Without a border it draws as Simple.
// - Filled: the part `fillAmount` (0..1) of the sprite, revealed by `fillMethod`
//   from `fillOrigin` (see the enums), radial fills clockwise or not.
// ImageMesh.h turns these settings into triangles.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// The origins per fill method, by value:
///   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
///   Radial90 (the corner the sweep turns about): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
///   Radial180 (the edge whose middle it turns about): 0 bottom, 1 left, 2 top, 3 right.
///   Radial360 (where the sweep starts, turning about the centre): 0 bottom, 1 right, 2 top, 3 left.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite; ///< null: a plain rectangle in `color`
    bool preserveAspect = false;    ///< Simple and Filled: fit the sprite inside the rectangle without stretching
    ImageType type = ImageType::Simple;
    bool fillCenter = true;               ///< Sliced: draw the middle slice
    float pixelsPerUnitMultiplier = 1.0f; ///< Sliced: scales the corners' size
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;        ///< one of the origin enums above, by fillMethod
    float fillAmount = 1.0f;   ///< Filled: the shown fraction, 0..1
    bool fillClockwise = true; ///< radial fills

    void DrawUi(UiDrawContext& context) override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
