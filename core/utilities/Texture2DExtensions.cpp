#include "core/utilities/Texture2DExtensions.h"

namespace Tessel::Core {

std::shared_ptr<engine::Sprite> Texture2DExtensions::ConvertToSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    return ConvertToSprite(texture, glm::vec2(0.0f));
}

std::shared_ptr<engine::Sprite> Texture2DExtensions::ConvertToSprite(const std::shared_ptr<engine::Texture2D>& texture,
                                                                     glm::vec2 pivot) {
    if (!texture) return nullptr;
    engine::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return engine::Sprite::Create(texture, whole, pivot);
}

} // namespace Tessel::Core
