#pragma once
// Texture2DExtensions: a sprite over a whole texture, for images that show a
// picture made at run time (a capture, a downloaded photo).
//
//   image->sprite = Tessel::Core::Texture2DExtensions::ConvertToSprite(capture);               // pivot lower-left
//   image->sprite = Tessel::Core::Texture2DExtensions::ConvertToSprite(capture, {0.5f, 0.5f}); // centred
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Tessel::Core {

class Texture2DExtensions {
public:
    /// Null for a null texture; else the rectangle (0, 0, width, height), pivot (0, 0)
    /// and the engine's default pixels per unit.
    static std::shared_ptr<engine::Sprite> ConvertToSprite(const std::shared_ptr<engine::Texture2D>& texture);
    /// The same with a normalised pivot.
    static std::shared_ptr<engine::Sprite> ConvertToSprite(const std::shared_ptr<engine::Texture2D>& texture, glm::vec2 pivot);
};

} // namespace Tessel::Core
