#pragma once
// EventSystem: the scene's one dispatcher of pointer events to UI elements, with
// its input module. A scene needs one for buttons and drag areas to hear the pointer.
#include "engine/core/Behaviour.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    /// The enabled event system of the current scene, or null.
    static EventSystem* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Turns pointer and touch input into UI events for the event system on the same object.
class StandaloneInputModule : public Behaviour {};

} // namespace engine
