#pragma once
// Light: the scene's directional light (lit shaders use the first active one; with
// none, a soft light from above and behind the camera's usual place).
//
//   {"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.1}   // on an object rotated to aim it
//
// The light shines along its transform's forward (+z).
#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"

namespace engine {

class Light : public Behaviour {
public:
    ~Light() override;

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The first active, enabled light of the current scene, or null.
    static Light* Main();

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
