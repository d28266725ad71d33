// tumbleline: the game's executable. Parses the command line, opens the
// progress store and runs the game (headless until the window exists).
#include <cstdio>
#include <iostream>

#include "Scripts/GameRegistration.h"
#include "Scripts/RealPlayerDataManager.h"
#include "app/CommandLine.h"
#include "engine/app/Application.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }

    std::shared_ptr<engine::FileLogSink> fileLog;
    if (!cl->logFile.empty()) {
        fileLog = std::make_shared<engine::FileLogSink>(cl->logFile);
        if (!fileLog->IsOpen()) {
            std::fprintf(stderr, "tumbleline: cannot write the log file \"%s\"\n", cl->logFile.c_str());
            return 2;
        }
        engine::Log::AddSink(fileLog);
    }
    if (!cl->assets.empty()) engine::Resources::SetRoot(std::filesystem::path(cl->assets) / "Resources");

    std::filesystem::path dataDir = engine::ResolveDataDirectory(cl->dataDir);
    const char* key = Project::RealPlayerDataManager::SAVE_KEY;

    if (cl->showProgress || (cl->resetProgress && !cl->headless && cl->frames < 0)) {
        auto store = engine::OpenPreferenceStore(dataDir);
        if (cl->resetProgress) {
            store->DeleteKey(key);
            std::fprintf(stderr, "tumbleline: progress erased\n");
        }
        if (cl->showProgress) {
            if (auto text = store->GetString(key))
                std::printf("%s\n", text->c_str());
            else
                std::fprintf(stderr, "tumbleline: no progress stored yet\n");
        }
        return 0;
    }

    engine::Application::Settings settings;
    settings.headless = true;  // the window arrives with the renderer
    settings.frames = cl->frames;
    settings.dataDirectory = dataDir;
    settings.randomSeed = cl->seed;
    RegisterGameTypes();
    engine::Application app(settings);
    if (cl->resetProgress) engine::PreferenceStore::Current().DeleteKey(key);
    return app.Run([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Start"); });
}
