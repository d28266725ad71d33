#include "scenario/GameSession.h"

#include "Scripts/GameView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/share/SharedPlay.h"

#include "Scripts/course/CourseView.h"
#include "Scripts/GameRegistration.h"
#include "Scripts/StageChoice.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "core/sound/SoundManager.h"
#include "engine/render/RenderSettings.h"
#include "core/timers/RoutineHandler.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/Transitioner.h"
#include "panels/GSystemBase.h"
#include "panels/GUIManager.h"
#include "services/FacebookManager.h"
#include "services/GlobalData.h"
#include "services/PoolManager.h"

namespace scenario {

void GameSession::ResetGameStatics() {
    Project::PlayerDataManagerReference::ResetForTests();
    StageChoice::ResetForTests();
    Velkin::GUI::GUIManager::ResetForTests();
    Tessel::Core::Sound::SoundManager::ResetForTests();
    engine::RenderSettings::Reset();
    CourseView::ClearRandom();
    Velkin::GSystemBase::ResetForTests();
    PoolManager::ResetForTests();
    GlobalData::ResetForTests();
    Tessel::Core::ScreenManager::ResetForTests();
    Tessel::Core::Transitioner::ResetForTests();
    RoutineHandler::ResetForTests();
    Project::FacebookManager::ResetForTests();
    SharedPlay::ResetForTests();
    GameView::ResetForTests();
    DrawView::SetGhostsEnabled(true);
}

GameSession::GameSession(const std::filesystem::path& dataDirectory, unsigned seed) {
    RegisterGameTypes();
    ResetGameStatics();
    engine::Application::Settings settings;
    settings.dataDirectory = dataDirectory;
    settings.randomSeed = seed;
    app = std::make_unique<engine::Application>(settings);
}

GameSession::~GameSession() {
    app.reset();
    ResetGameStatics();
}

} // namespace scenario
