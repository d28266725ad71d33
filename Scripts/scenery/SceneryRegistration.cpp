#include "Scripts/scenery/SceneryRegistration.h"

#include "Scripts/scenery/BackgroundController.h"
#include "Scripts/scenery/BackgroundStage.h"
#include "Scripts/scenery/ConfettiView.h"
#include "Scripts/scenery/PostProcessHeightFog.h"
#include "Scripts/scenery/RandomX.h"
#include "Scripts/scenery/ShiningEffect.h"
#include "Scripts/scenery/Tower1.h"
#include "Scripts/scenery/ZoomInAwake.h"
#include "engine/object/ComponentRegistry.h"

void RegisterSceneryTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<BackgroundController>("BackgroundController");
    r.Register<BackgroundStage>("BackgroundStage");
    r.Register<Tower1>("Tower1");
    r.Register<PostProcessHeightFog>("PostProcessHeightFog");
    r.Register<ShiningEffect>("ShiningEffect");
    r.Register<ZoomInAwake>("ZoomInAwake");
    r.Register<RandomX>("RandomX");
    r.Register<ConfettiView>("ConfettiView")
        .Method("PlayConfetti", &ConfettiView::PlayConfetti)
        .Method("StopConfetti", &ConfettiView::StopConfetti);
}
