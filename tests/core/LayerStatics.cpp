// core's statics, reset before every test (see support/StaticReset.h).
#include "core/screens/ScreenLoader.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/Transitioner.h"
#include "core/sound/SoundManager.h"
#include "core/studio/RenderStudio.h"
#include "core/timers/RoutineHandler.h"
#include "core/utilities/Markers.h"
#include "support/StaticReset.h"

namespace {

const testsupport::StaticReset CORE_STATICS("core", [] {
    Tessel::Core::Sound::SoundManager::ResetForTests();
    Tessel::Core::ScreenManager::ResetForTests();
    Tessel::Core::ScreenLoader::ResetForTests();
    Tessel::Core::Transitioner::ResetForTests();
    Tessel::Core::Markers::ResetForTests();
    RoutineHandler::ResetForTests();
    RenderStudio::ResetForTests();
});

} // namespace
