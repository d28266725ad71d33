#include "core/ScreenRegistration.h"

#include "core/CanvasCameraSetter.h"
#include "core/LimitedCanvas.h"
#include "core/RenderStudio.h"
#include "engine/resources/ComponentRegistry.h"

namespace Tessel::Core {

void RegisterScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<LimitedCanvas>("LimitedCanvas");
    r.Register<CanvasCameraSetter>("CanvasCameraSetter");
    r.Register<RenderStudio>("RenderStudio");
}

} // namespace Tessel::Core
