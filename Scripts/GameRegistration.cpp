#include "Scripts/GameRegistration.h"

#include "Scripts/course/CourseView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/Main.h"
#include "Scripts/scenery/SceneryRegistration.h"
#include "core/CoreRegistration.h"
#include "core/utilities/Markers.h"
#include "core/utilities/UtilityRegistration.h"
#include "panels/InputRegistration.h"
#include "services/ServicesRegistration.h"
#include "panels/PanelRegistration.h"
#include "engine/EngineRegistration.h"
#include "engine/object/ComponentRegistry.h"

void RegisterGameTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tessel::Core::RegisterCoreTypes();
    Tessel::Core::RegisterUtilityTypes();
    Velkin::RegisterInputTypes();
    RegisterServicesTypes();
    Velkin::RegisterPanelTypes();
    RegisterGuiScreens();
    auto& r = engine::ComponentRegistry::Instance();
    RegisterSceneryTypes();
    r.Register<Main>("Main");
    r.Register<GameView>("GameView").Method("ResetAll", &GameView::ResetAll);
    r.Register<CourseView>("CourseView");
    r.Register<DrawView>("DrawView")
        .Method("PointerDown", &DrawView::PointerDown)
        .Method("BeginDrag", &DrawView::BeginDrag)
        .Method("EndDrag", &DrawView::EndDrag);
    r.Register<ModelView>("ModelView");

    // Markers that tools read: the stage launcher, and the creators whose templates must exist.
    using namespace Tessel::Core;
    Markers::Attach("GameCheck::PlayStage", QuickCheckAttribute{});
    Markers::AttachToParameter("GameCheck::PlayStage", "stage", RangedParameterAttribute{1, 100, 1});
    for (const char* f : {"GameView::Create", "DrawView::Create", "ModelView::Create", "GameScreenView::Create",
                          "CourseView::CreateDynamicWithId"})
        Markers::Attach(f, DontMissAttribute{});
}
