#include "engine/ui/UiRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<SafeArea>("SafeArea");
    r.Register<OrientationLayout>("OrientationLayout");
    r.Register<Image>("Image");
    r.Register<RawImage>("RawImage");
    r.Register<Toggle>("Toggle").Method("SetIsOn", &Toggle::SetIsOn);
    r.Register<Slider>("Slider").Method("SetValue", &Slider::SetValue).Method("SetNormalizedValue", &Slider::SetNormalizedValue);
    r.Register<Text>("Text");
    r.Register<EventTrigger>("EventTrigger");
}

} // namespace engine
