#include "core/CoreRegistration.h"

#include "core/screens/ScreenRegistration.h"

#include "core/sound/SoundRegistration.h"

namespace Tessel::Core {

void RegisterCoreTypes() {
    RegisterScreenTypes();
    // The view bases (AbstractView, CommunicableAbstractView) are abstract and are
    // never named by a template. Concrete core components register here, one
    // line each, through engine::ComponentRegistry::Instance().Register<T>(name).
    Sound::RegisterSoundTypes();
}

} // namespace Tessel::Core
