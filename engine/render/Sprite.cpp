#include "engine/resources/JsonFloat.h"
#include "engine/render/Sprite.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

bool ReadFloats(const nlohmann::json& j, const char* member, float* out, int count, std::string& why) {
    if (!j.contains(member)) return true;
    const auto& a = j[member];
    if (!a.is_array() || static_cast<int>(a.size()) != count)
        return why = std::string(member) + ": expected " + std::to_string(count) + " numbers", false;
    for (int i = 0; i < count; ++i) {
        if (!JsonToFloat(a[i], out[i]))
            return why = std::string(member) + ": expected " + std::to_string(count) + " numbers within the range of a float",
                   false;
    }
    return true;
}

} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit,
                                       glm::vec4 border) {
    if (!texture) {
        Log::Error("Sprite::Create: no texture");
        return nullptr;
    }
    bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                  rect.x + rect.width <= static_cast<float>(texture->Width()) &&
                  rect.y + rect.height <= static_cast<float>(texture->Height());
    if (!inside) {
        Log::Error("Sprite::Create: the rectangle (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height,
                   ") is not inside the ", texture->Width(), "x", texture->Height(), " texture");
        return nullptr;
    }
    if (!(pixelsPerUnit > 0)) {
        Log::Error("Sprite::Create: pixels per unit must be above 0, not ", pixelsPerUnit);
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->border = glm::max(border, glm::vec4(0.0f));
    return sprite;
}

glm::vec2 Sprite::UvMin() const {
    return {rect.x / static_cast<float>(texture->Width()), rect.y / static_cast<float>(texture->Height())};
}

glm::vec2 Sprite::UvMax() const {
    return {(rect.x + rect.width) / static_cast<float>(texture->Width()),
            (rect.y + rect.height) / static_cast<float>(texture->Height())};
}

std::shared_ptr<Sprite> Sprite::LoadFromResources(const std::string& path) {
    auto whole = [](std::shared_ptr<Texture2D> texture) {
        Rect all{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        return Create(std::move(texture), all, glm::vec2(0.5f));
    };
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        auto texture = Resources::Load<Texture2D>(path);
        return texture ? whole(texture) : nullptr;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    std::string why;
    std::shared_ptr<Sprite> sprite;
    if (json.is_discarded() || !json.is_object()) {
        why = "not a JSON object";
    } else if (!json.contains("texture") || !json["texture"].is_string()) {
        why = "texture: expected a resource path";
    } else if (auto texture = Resources::Load<Texture2D>(json["texture"].get<std::string>()); !texture) {
        why = "texture: no image at \"" + json["texture"].get<std::string>() + "\"";
    } else {
        float r[4] = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        float p[2] = {0.5f, 0.5f};
        float ppu = DEFAULT_PIXELS_PER_UNIT;
        float b[4] = {0, 0, 0, 0};
        if (ReadFloats(json, "rect", r, 4, why) && ReadFloats(json, "pivot", p, 2, why) &&
            ReadFloats(json, "border", b, 4, why)) {
            if (json.contains("pixelsPerUnit")) {
                if (!JsonToFloat(json["pixelsPerUnit"], ppu))
                    why = "pixelsPerUnit: expected a number within the range of a float";
            }
            if (why.empty()) {
                sprite = Create(texture, Rect{r[0], r[1], r[2], r[3]}, {p[0], p[1]}, ppu, {b[0], b[1], b[2], b[3]});
                if (!sprite) why = "see the error above";
            }
        }
    }
    if (!sprite) {
        Log::Error(path, ".json: ", why);
        return nullptr;
    }
    sprite->SetResourcePath(path);
    return sprite;
}

} // namespace engine
