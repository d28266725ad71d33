#pragma once
// Material: a shader name and its named properties (colours, floats, matrices,
// textures by resource path). The renderer reads them; game code sets them by name.
//
// Data asset form ("Materials/Track.json"):
//   {"shader": "Lit/Color", "colors": {"_Color": [0.9, 0.4, 0.2, 1]}, "floats": {"_Glossiness": 0.2}}
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/resources/Asset.h"

namespace engine {

class RenderTexture;

class Material final : public Asset {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    const std::string& Shader() const { return shader; }

    bool HasColor(const std::string& name) const { return colors.count(name) != 0; }
    /// The named colour; white when unset.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value) { colors[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    glm::mat4 GetMatrix(const std::string& name) const;
    void SetMatrix(const std::string& name, const glm::mat4& value) { matrices[name] = value; }
    std::string GetTexture(const std::string& name) const;
    /// A render texture (a camera's image, a render studio's) sampled under `name`;
    /// it takes the place of a texture path of that name. Null removes it.
    void SetTexture(const std::string& name, std::shared_ptr<RenderTexture> texture);
    RenderTexture* GetRenderTexture(const std::string& name) const;

    /// "_Color", the main colour most shaders read.
    Color MainColor() const { return GetColor("_Color"); }

    /// A copy that can change without touching the shared asset.
    std::shared_ptr<Material> Clone() const;

    const std::map<std::string, Color>& Colors() const { return colors; }
    const std::map<std::string, std::string>& Textures() const { return textures; }

    /// The Resources loader for "<path>.json"; logs and returns null for a broken file.
    static std::shared_ptr<Material> LoadFromResources(const std::string& path);

private:
    std::string shader = "Unlit/Color";
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, glm::mat4> matrices;
    std::map<std::string, std::string> textures;
    std::map<std::string, std::shared_ptr<RenderTexture>> renderTextures;
};

} // namespace engine
