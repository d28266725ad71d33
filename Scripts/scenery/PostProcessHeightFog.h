#pragma once
// PostProcessHeightFog: a full-screen fog by world height on a camera. It makes the
// camera render a depth texture and, every time the camera's image is finished,
// draws the image again through `material` with "_Matrix_Inv_VP" set to the
// inverse of (projection x world-to-camera), so the shader can rebuild each
// pixel's world position. Fog colour, heights and density are the material's.
//
//   {"type": "PostProcessHeightFog", "camera": {"ref": "", "component": "Camera"},
//    "material": {"asset": "Materials/HeightFog"}}
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

class PostProcessHeightFog : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<engine::Material> material;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

private:
    bool isMissingReported = false;
};
