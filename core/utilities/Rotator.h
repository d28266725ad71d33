#pragma once
// Rotator: spins its object by a fixed number of degrees per frame (not per second).
//
//   {"type": "Rotator", "X": 0, "Y": 2, "Z": 0}
#include "engine/object/Behaviour.h"

namespace Tessel::Core {

class Rotator : public engine::Behaviour {
public:
    float X = 0.0f; ///< degrees per frame about each axis, added to the Euler angles
    float Y = 0.0f;
    float Z = 0.0f;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

} // namespace Tessel::Core
