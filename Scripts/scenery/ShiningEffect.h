#pragma once
// ShiningEffect: sweeps a shine across the UI image on the same object. Every frame
// it advances `shiningPos` by the frame's seconds and writes it to the float
// "_ShineLocation" of the image's own material (shared: every image with that
// material shines in step), starting over after 2.5 seconds. The image's material
// is the GraphicMaterial on the object (shader "UI/Shine").
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

class ShiningEffect : public engine::Behaviour {
public:
    static constexpr float CYCLE_SECONDS = 2.5f;

    std::shared_ptr<engine::Material> thisMat;
    float shiningPos = 0.0f;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
};
