#pragma once
// AudioListener: the ears of the scene, at its object's position and facing its
// object's forward (+z). With several enabled listeners the one enabled last hears;
// with none, sound is heard from the world origin facing +z.
//
//   camera.GetGameObject().AddComponent<AudioListener>();
#include "engine/object/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

    /// The listener that hears, or null.
    static AudioListener* Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
