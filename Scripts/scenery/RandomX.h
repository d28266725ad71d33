#pragma once
// RandomX: when created, moves its object sideways to a random world x in
// [-maxX, maxX] (both included; the global random generator), keeping y and z.
#include "engine/object/Behaviour.h"

class RandomX : public engine::Behaviour {
public:
    float maxX = 0.5f;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};
