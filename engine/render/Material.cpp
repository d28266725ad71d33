#include "engine/resources/JsonFloat.h"
#include "engine/render/Material.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

Color Material::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

glm::mat4 Material::GetMatrix(const std::string& name) const {
    auto it = matrices.find(name);
    return it == matrices.end() ? glm::mat4(1.0f) : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<RenderTexture> texture) {
    if (texture)
        renderTextures[name] = std::move(texture);
    else
        renderTextures.erase(name);
}

RenderTexture* Material::GetRenderTexture(const std::string& name) const {
    auto it = renderTextures.find(name);
    return it == renderTextures.end() ? nullptr : it->second.get();
}

std::string Material::GetTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? std::string() : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->SetResourcePath("");
    return copy;
}

std::shared_ptr<Material> Material::LoadFromResources(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    std::string file = path + ".json";
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file, ": not a material (expected a JSON object)");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->SetResourcePath(path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "shader") {
            if (!value.is_string()) return Log::Error(file, ": field \"shader\": expected a string"), nullptr;
            m->shader = value.get<std::string>();
        } else if (key == "colors" && value.is_object()) {
            for (auto c = value.begin(); c != value.end(); ++c) {
                const auto& a = c.value();
                if (!a.is_array() || a.size() < 3 || a.size() > 4) {
                    Log::Error(file, ": field \"colors.", c.key(), "\": expected [r, g, b] or [r, g, b, a]");
                    return nullptr;
                }
                float f[4] = {0, 0, 0, 1};
                for (size_t i = 0; i < a.size(); ++i) {
                    if (!JsonToFloat(a[i], f[i]))
                        return Log::Error(file, ": field \"colors.", c.key(), "\": expected numbers within the range of a float"),
                               nullptr;
                }
                m->colors[c.key()] = Color(f[0], f[1], f[2], f[3]);
            }
        } else if (key == "floats" && value.is_object()) {
            for (auto f = value.begin(); f != value.end(); ++f) {
                float number = 0;
                if (!JsonToFloat(f.value(), number))
                    return Log::Error(file, ": field \"floats.", f.key(), "\": expected a number within the range of a float"),
                           nullptr;
                m->floats[f.key()] = number;
            }
        } else if (key == "textures" && value.is_object()) {
            for (auto t = value.begin(); t != value.end(); ++t) {
                if (!t.value().is_string())
                    return Log::Error(file, ": field \"textures.", t.key(), "\": expected a resource path"), nullptr;
                m->textures[t.key()] = t.value().get<std::string>();
            }
        } else {
            Log::Error(file, ": unknown field \"", key, "\"");
            return nullptr;
        }
    }
    return m;
}

} // namespace engine
