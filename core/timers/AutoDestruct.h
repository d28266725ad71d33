#pragma once
// AutoDestruct: removes its object a fixed time of game time after the component
// is enabled; re-enabling starts the wait again.
//
//   {"type": "AutoDestruct", "_lifeTime": 1.5, "_hideOnDestruct": false}
//
// With `_hideOnDestruct` the object is deactivated instead of destroyed (so it can be
// reused: activating it again enables the component and starts another wait).
#include "engine/object/Behaviour.h"

class AutoDestruct : public engine::Behaviour {
public:
    float _lifeTime = 1.5f; ///< seconds of game time
    bool _hideOnDestruct = false;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    engine::Routine DestructLater();
};
