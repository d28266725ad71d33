#pragma once
// CanvasCameraSetter: switches the camera a canvas renders through, and back to
// the template's primary camera.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Tessel::Core {

class CanvasCameraSetter : public engine::Behaviour {
public:
    /// The last one created (never cleared).
    static CanvasCameraSetter* Instance() { return instance.Get(); }

    engine::Ref<engine::Camera> primaryCamera;
    engine::Ref<engine::Canvas> canvas;

    void SetCamera(engine::Camera* camera);
    void UnsetCamera();

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    static thread_local engine::Ref<CanvasCameraSetter> instance;
};

} // namespace Tessel::Core
