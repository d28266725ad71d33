#include "Scripts/SceneryRegistration.h"

#include "Scripts/BackgroundController.h"
#include "Scripts/BackgroundStage.h"
#include "Scripts/ConfettiView.h"
#include "Scripts/PostProcessHeightFog.h"
#include "Scripts/RandomX.h"
#include "Scripts/ShiningEffect.h"
#include "Scripts/Tower1.h"
#include "Scripts/ZoomInAwake.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterSceneryTypes() {
    static bool done = false;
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
