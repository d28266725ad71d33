#include "core/sound/ButtonSoundSetter.h"

#include "core/sound/SoundManager.h"
#include "engine/object/Time.h"
#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::Sound {

namespace {
// 0.3 as a single-precision value, compared in double precision.
constexpr double LONG_PRESS_SECONDS = static_cast<double>(0.3f);
} // namespace

void ButtonSoundSetter::OnPointerDown(const engine::PointerEventData&) {
    SoundManager::PlayLocalSound(key);
    downDateTime = engine::Time::RealtimeSinceStartup();
}

void ButtonSoundSetter::OnPointerUp(const engine::PointerEventData&) {
    if (engine::Time::RealtimeSinceStartup() - downDateTime > LONG_PRESS_SECONDS) SoundManager::PlayLocalSound(key);
}

void ButtonSoundSetter::Reflect(engine::FieldVisitor& v) {
    engine::Behaviour::Reflect(v);
    v("key", key);
}

} // namespace Tessel::Core::Sound
