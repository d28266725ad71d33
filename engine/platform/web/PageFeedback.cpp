#include "engine/platform/web/PageFeedback.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: it stays as written.
// clang-format off
EM_JS(void, PageKeepScreenOn, (int on), {
    var page = typeof window !== 'undefined' ? window.tumbleline : null;
    if (page && page.keepScreenOn) page.keepScreenOn(!!on);
});

EM_JS(void, PageVibrate, (int milliseconds), {
    var page = typeof window !== 'undefined' ? window.tumbleline : null;
    if (page && page.vibrate) page.vibrate(milliseconds);
});

class PageFeedback final : public DeviceFeedback::Backend {
public:
    void KeepScreenOn(bool on) override { PageKeepScreenOn(on ? 1 : 0); }
    void Vibrate(int milliseconds) override { PageVibrate(milliseconds); }
};

} // namespace

std::unique_ptr<DeviceFeedback::Backend> CreatePageFeedback() { return std::make_unique<PageFeedback>(); }

} // namespace engine
