// tumbleline: the game's executable. Parses the command line, opens the
// progress store and runs the game (headless until the window exists).
#include <cstdio>
#include <iostream>

#include "Scripts/GameRegistration.h"
#include "Scripts/GameView.h"
#include "engine/render/RenderSystem.h"
#include "Scripts/progress/RealPlayerDataManager.h"
#include "app/CommandLine.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Application.h"
#include "engine/loop/FrameProfile.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneTemplate.h"
#include "scenario/AttemptRunner.h"
#include "scenario/LevelChecker.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"

#include <fstream>
#include <sstream>

namespace {

/// --profile: records from the first frame on and prints its line when the run ends.
struct ProfileReport {
    std::unique_ptr<engine::FrameProfile> profile;
    ~ProfileReport() {
        if (!profile) return;
        std::fflush(stderr);
        std::printf("%s\n", profile->Summary().c_str());
        std::fflush(stdout);
    }
};

int CheckLevels(const CommandLine& cl) {
    const auto& shapes = scenario::StrokeShapes::Names();
    int total = (cl.checkLast - cl.checkFirst + 1) * static_cast<int>(shapes.size()), done = 0;
    auto report = scenario::LevelChecker::Run(
        cl.checkFirst, cl.checkLast, shapes, [&](int stage, const std::string& shape, const scenario::AttemptResult& r) {
            ++done;
            std::fprintf(stderr, "\r[%3d/%3d] stage %d %-9s %-5s %-8s", done, total, stage, shape.c_str(),
                         r.win ? "win" : "fail", r.reason.c_str());
            std::fflush(stderr);
        });
    std::fprintf(stderr, "\n");
    std::fputs(report.Table().c_str(), stdout);
    auto unwinnable = report.UnwinnableStages();
    if (!unwinnable.empty()) {
        std::printf("stages no shape wins:");
        for (int s : unwinnable) std::printf(" %d", s);
        std::printf("\n");
        return 1;
    }
    std::printf("every stage has a winning shape\n");
    return 0;
}

} // namespace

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

    if (cl->checkFirst > 0) {
        // The checker reports in its table; the game's own lines would drown it.
        engine::Log::SetTerminalEnabled(false);
        return CheckLevels(*cl);
    }

    std::optional<std::vector<glm::vec2>> stroke;
    if (!cl->stroke.empty()) {
        stroke = scenario::StrokeShapes::Get(cl->stroke);
        if (!stroke) {
            std::fprintf(stderr, "tumbleline: unknown shape \"%s\" (see --help)\n", cl->stroke.c_str());
            return 2;
        }
    } else if (!cl->strokeFile.empty()) {
        std::ifstream in(cl->strokeFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tumbleline: cannot read the stroke file \"%s\"\n", cl->strokeFile.c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        stroke = scenario::StrokeShapes::FromJson(text.str(), why);
        if (!stroke) {
            std::fprintf(stderr, "tumbleline: %s: %s\n", cl->strokeFile.c_str(), why.c_str());
            return 2;
        }
    }

    engine::Application::Settings settings;
    settings.headless = cl->headless;
    settings.display.width = cl->windowWidth;
    settings.display.height = cl->windowHeight;
    settings.display.fullscreen = cl->fullscreen;
    settings.display.offscreen = cl->offscreen;
    settings.frames = cl->frames;
    settings.dataDirectory = dataDir;
    settings.randomSeed = cl->seed;
    settings.audioOut = cl->audioOut;
    RegisterGameTypes();
    engine::Application app(settings);
    ProfileReport profileReport;
    if (cl->profile) profileReport.profile = std::make_unique<engine::FrameProfile>(app.GetRuntime());
    if (cl->mute) {
        Tessel::Core::Sound::SoundManager::SetMuteMusic(true);
        Tessel::Core::Sound::SoundManager::SetMuteSound(true);
    }
    if (cl->resetProgress) engine::PreferenceStore::Current().DeleteKey(key);
    engine::Display* display = app.GetDisplay();
    if (display) {
        auto& shots = display->Rendering().Screenshots();
        for (const auto& [file, seconds] : cl->screenshots) shots.Add(file, seconds);
        // Shot times count from the attempt's game view.
        shots.SetOriginSource([] { return GameView::Instance() ? GameView::Instance()->GetInstanceID() : 0; });
        // No display: the same game headless, with the bot playing a demo attempt.
        if (display->IsHeadless() && !stroke && cl->frames < 0) {
            std::fprintf(stderr, "tumbleline: no display: running headless, the bot plays a demo attempt\n");
            stroke = scenario::StrokeShapes::Get("circle");
        }
    }
    if (stroke) {
        std::optional<int> stage;
        if (cl->stage > 0) stage = cl->stage;
        std::string why;
        bool ok = scenario::PanelBot::PlayAttempts(app, *stroke, stage, cl->attempts,
                                                   [](const scenario::AttemptResult& r) {
                                                       std::fflush(stderr);
                                                       std::printf("%s\n", r.Line().c_str());
                                                       std::fflush(stdout);
                                                   },
                                                   why);
        // Shots due after the attempt ended: keep the last view on screen until they are taken.
        if (ok && display)
            for (int i = 0; i < 60 * 60 && !display->Rendering().Screenshots().AllTaken(); ++i) app.RunFrames(1);
        // Let the last sting finish in a recording.
        if (ok && app.Audio().IsRecording()) app.Audio().RunUntilQuiet(app, 5.0);
        app.GetRuntime().Shutdown();
        if (!ok) {
            std::fprintf(stderr, "tumbleline: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    return app.Run([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Start"); });
}
