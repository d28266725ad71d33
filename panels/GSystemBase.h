#pragma once
// GSystemBase / GSystem: the scene's system object, a single instance that holds the
// framework's services (the touch input) and sets them up when it is created.
//
//   {"name": "GSystem", "components": [
//       {"type": "GSystem", "inputManager": {"ref": "", "component": "InputManager"}},
//       {"type": "InputManager"}]}
//
//   Velkin::InputManager* input = Velkin::GSystem::instance()->inputManager.Get();
//
// The first system object to be created registers itself (and survives scene loads
// when it is a root); later ones remove themselves. A subclass that overrides Awake
// calls GSystemBase::Awake().
#include "engine/object/Ref.h"
#include "panels/InputManager.h"
#include "panels/SingletonMono.h"

namespace Velkin {

class GSystemBase : public Internal::SingletonMono<GSystemBase> {
public:
    engine::Ref<InputManager> inputManager; ///< may be null

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    /// The single-instance registration, then inputManager->Init() when set.
    void Awake() override;
};

} // namespace Velkin
