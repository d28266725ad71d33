#include "engine/ui/UiRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<EventTrigger>("EventTrigger");
}

} // namespace engine
