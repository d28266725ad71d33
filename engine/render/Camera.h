#pragma once
// Camera: how a view of the scene is projected. The renderer draws enabled cameras
// by depth; the conversion maths lives here so that every backend agrees.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height, world units
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* Main();

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
