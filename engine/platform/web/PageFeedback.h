#pragma once
// The browser build's DeviceFeedback backend: the page's screen wake lock and
// navigator.vibrate, through the page's keepScreenOn and vibrate functions
// (app/web/app-feel.js). A page without them (an old shell) does nothing.
#include <memory>

#include "engine/platform/DeviceFeedback.h"

namespace engine {

std::unique_ptr<DeviceFeedback::Backend> CreatePageFeedback();

} // namespace engine
