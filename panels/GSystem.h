#pragma once
// GSystem: the system object of this program (see GSystemBase).
//
//   if (Velkin::GSystem* system = Velkin::GSystem::instance()) ...
#include "panels/GSystemBase.h"

namespace Velkin {

class GSystem : public GSystemBase {
public:
    /// The registered system object as a GSystem; null when there is none. Throws
    /// std::bad_cast when the registered one is another kind of GSystemBase.
    static GSystem* instance();

protected:
    void Awake() override { GSystemBase::Awake(); }
    void Start() override {}
    void OnApplicationQuit() override {}
    void OnApplicationPause(bool paused) override { (void)paused; }
};

} // namespace Velkin
