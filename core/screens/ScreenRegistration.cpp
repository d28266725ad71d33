#include "core/screens/ScreenRegistration.h"

#include "core/screens/CanvasCameraSetter.h"
#include "core/screens/LimitedCanvas.h"
#include "core/studio/RenderStudio.h"
#include "engine/object/ComponentRegistry.h"

namespace Tessel::Core {

void RegisterScreenTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<LimitedCanvas>("LimitedCanvas");
    r.Register<CanvasCameraSetter>("CanvasCameraSetter");
    r.Register<RenderStudio>("RenderStudio");
}

} // namespace Tessel::Core
