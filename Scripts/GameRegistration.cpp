#include "Scripts/GameRegistration.h"

#include "Scripts/CourseView.h"
#include "Scripts/DrawView.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GameView.h"
#include "Scripts/ModelView.h"
#include "Scripts/Main.h"
#include "core/CoreRegistration.h"
#include "panels/PanelRegistration.h"
#include "engine/EngineRegistration.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tessel::Core::RegisterCoreTypes();
    Velkin::RegisterPanelTypes();
    RegisterGuiScreens();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Main>("Main");
    r.Register<GameView>("GameView").Method("ResetAll", &GameView::ResetAll);
    r.Register<CourseView>("CourseView");
    r.Register<DrawView>("DrawView").Method("BeginDrag", &DrawView::BeginDrag).Method("EndDrag", &DrawView::EndDrag);
    r.Register<ModelView>("ModelView");
}
