#pragma once
// ConfettiView: the confetti emitters played on a win. Created stopped.
//
//   {"type": "ConfettiView", "confetties": [{"ref": "Left", "component": "ParticleSystem"}, ...]}
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"

class ConfettiView : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> confetties;

    /// Starts every emitter (with its child emitters), in array order.
    void PlayConfetti();
    /// Stops every emitter (with its children) from emitting; live particles finish.
    void StopConfetti();

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};
