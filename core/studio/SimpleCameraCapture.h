#pragma once
// SimpleCameraCapture: a one-shot camera with a fluent set-up that renders one
// frame into a new square texture.
//
//   SimpleCameraCapture capture;
//   auto shot = capture.SetBackgroundColor(engine::Color::Black())
//                   .SetPosition({0, 2, -6}, false)
//                   .SetCullingMask({"Default"})
//                   .Capture();              // 1024 x 1024, the caller owns it
//   capture.Dispose();
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

class SimpleCameraCapture {
public:
    /// A root object "SimpleCameraCapture" with a disabled camera.
    SimpleCameraCapture();

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> container;
    int renderTextureSize = 1024;

    SimpleCameraCapture& SetBackgroundColor(const engine::Color& color);
    SimpleCameraCapture& SetClearFlags(engine::CameraClearFlags flags);
    SimpleCameraCapture& SetPosition(const glm::vec3& position, bool local);
    SimpleCameraCapture& SetRotation(const glm::vec3& rotation, bool local);
    SimpleCameraCapture& SetParent(engine::Transform* parent);
    SimpleCameraCapture& SetCullingMask(const std::vector<std::string>& layers);
    SimpleCameraCapture& SetCameraRenderMode(bool orthographic, float orthographicSize);

    /// Renders one frame into a new renderTextureSize-square texture and returns it;
    /// the active render texture is the same afterwards.
    std::unique_ptr<engine::Texture2D> Capture();
    /// Destroys the carrier object (and the camera).
    void Dispose();
};
