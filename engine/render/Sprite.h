#pragma once
// Sprite: a rectangle of a texture with a pivot and a scale, what UI images show.
//
//   auto sprite = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f});   // 100 pixels a unit
//   image->sprite = sprite;
//
// In object templates an image names a sprite as {"asset": "Sprites/Button"}: the
// loader reads Sprites/Button.json when it exists,
//   {"texture": "Sprites/Atlas", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//    "pixelsPerUnit": 100, "border": [8, 8, 8, 8]}
// (every member but "texture" optional: the whole texture, centred, 100, no border),
// else the whole of Sprites/Button.png, centred.
//
// Rectangles and borders are in texture pixels, origin at the lower-left corner;
// the pivot is normalised ((0, 0) the lower-left corner of the rectangle).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/RectTransform.h"
#include "engine/resources/Asset.h"

namespace engine {

class Texture2D;

class Sprite final : public Asset {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    /// Null (with an error logged) for a null texture or a rectangle outside it.
    /// `border`: left, bottom, right, top insets in pixels, for nine-slice drawing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot,
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT, glm::vec4 border = glm::vec4(0.0f));

    const std::shared_ptr<Texture2D>& Texture() const { return texture; }
    const Rect& TextureRect() const { return rect; }
    /// Normalised within the rectangle.
    glm::vec2 Pivot() const { return pivot; }
    /// The pivot in pixels from the rectangle's lower-left corner.
    glm::vec2 PivotPixels() const { return pivot * glm::vec2(rect.width, rect.height); }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// Left, bottom, right, top, in pixels.
    glm::vec4 Border() const { return border; }
    bool HasBorder() const { return border != glm::vec4(0.0f); }
    /// Size in world units: the rectangle over the pixels per unit.
    glm::vec2 Size() const { return glm::vec2(rect.width, rect.height) / pixelsPerUnit; }
    /// The rectangle in texture coordinates (0..1): lower-left and upper-right.
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;

    /// The Resources loader (see the top of this file).
    static std::shared_ptr<Sprite> LoadFromResources(const std::string& path);

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    glm::vec4 border{0.0f};
};

} // namespace engine
