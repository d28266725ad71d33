#pragma once
// RenderSettings: the scene-wide look: skybox material and ambient light.
#include <memory>

#include "engine/object/Color.h"

namespace engine {

class Material;

enum class AmbientMode { Skybox, Trilight, Flat };

class RenderSettings {
public:
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static AmbientMode GetAmbientMode();
    static void SetAmbientMode(AmbientMode mode);
    /// Tri-colour ambient light: from above, at the horizon, from below.
    static Color AmbientSkyColor();
    static void SetAmbientSkyColor(const Color& c);
    static Color AmbientEquatorColor();
    static void SetAmbientEquatorColor(const Color& c);
    static Color AmbientGroundColor();
    static void SetAmbientGroundColor(const Color& c);
    static void Reset();
};

} // namespace engine
