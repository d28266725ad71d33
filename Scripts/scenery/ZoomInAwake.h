#pragma once
// ZoomInAwake: when created, the object grows from nothing to full size over
// `duration` seconds (the tween facility's default easing).
#include "engine/object/Behaviour.h"

class ZoomInAwake : public engine::Behaviour {
public:
    float duration = 0.5f;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
