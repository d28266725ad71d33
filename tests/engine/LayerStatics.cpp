// The engine's statics, reset before every test (see support/StaticReset.h).
#include "engine/data/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/object/Screen.h"
#include "engine/platform/DeviceFeedback.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/rx/TimerQueue.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/tween/TweenRunner.h"
#include "support/StaticReset.h"

namespace {

const testsupport::StaticReset ENGINE_STATICS("engine", [] {
    engine::Screen::ResetForTests();
    engine::DeviceFeedback::ResetForTests();
    engine::LayerMask::ResetForTests();
    engine::RenderSettings::Reset();
    engine::RenderScale::ResetForTests();
    engine::Input::ResetForTests();
    engine::InputSystem::ResetForTests();
    engine::PreferenceStore::ResetForTests();
    engine::rx::TimerQueue::ResetForTests();
    engine::tween::TweenRunner::ResetForTests();
    engine::AnalyticsSdk::ResetForTests();
    engine::SocialSdk::ResetForTests();
});

} // namespace
